// The argument kinds of page commands, read by key from the arguments object.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "state/records.h"

namespace nex {

using Json = nlohmann::ordered_json;

enum class ArgKind { Text, OptionalText, Flag, TextList, AppType, OptionalAppType, Executable, Message };

struct ArgSpec {
    std::string_view key;
    ArgKind kind;
};

using ArgValue = std::variant<std::string, std::optional<std::string>, bool, std::vector<std::string>,
                              AppTypes, std::optional<AppTypes>, nex::Executable, nex::Message>;

/// The decoded arguments of one request, in the order of the command's keys.
class Args {
public:
    explicit Args(std::vector<ArgValue> values) : values_(std::move(values)) {}
    const std::string& text(std::size_t i) const { return std::get<std::string>(values_.at(i)); }
    const std::optional<std::string>& optional_text(std::size_t i) const {
        return std::get<std::optional<std::string>>(values_.at(i));
    }
    bool flag(std::size_t i) const { return std::get<bool>(values_.at(i)); }
    const std::vector<std::string>& texts(std::size_t i) const {
        return std::get<std::vector<std::string>>(values_.at(i));
    }
    AppTypes app_type(std::size_t i) const { return std::get<AppTypes>(values_.at(i)); }
    std::optional<AppTypes> optional_app_type(std::size_t i) const {
        return std::get<std::optional<AppTypes>>(values_.at(i));
    }
    const nex::Executable& executable(std::size_t i) const { return std::get<nex::Executable>(values_.at(i)); }
    const nex::Message& message(std::size_t i) const { return std::get<nex::Message>(values_.at(i)); }

private:
    std::vector<ArgValue> values_;
};

/// Decoded arguments, or the rejection text of the first argument that could not be taken.
struct ArgsRead {
    std::optional<Args> args;
    std::string rejection;
};

/// Takes the arguments of `command` out of `object` in the order of `wanted`.
ArgsRead read_args(std::string_view command, const std::vector<ArgSpec>& wanted, const Json& object);

}  // namespace nex
