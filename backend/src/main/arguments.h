// The argument kinds of page commands, read by key from the arguments object.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "state/records.h"
#include "state/states.h"

namespace nex {

using Json = nlohmann::ordered_json;

/// StoredPath and StoredPathList are texts resolved against the roots and the executable folder
/// as they are decoded, so the table alone says which path arguments are resolved.
enum class ArgKind {
    Text,
    OptionalText,
    Flag,
    OptionalFlag,  ///< A flag that may be absent or null: false then.
    TextList,
    AppType,
    OptionalAppType,
    Executable,
    Message,
    StoredPath,
    StoredPathList,
};

/// The kind's name in snake_case ("optional_text", "stored_path").
std::string_view kind_name(ArgKind kind);

struct ArgSpec {
    std::string_view key;
    ArgKind kind;
};

using ArgValue =
    std::variant<std::string, std::optional<std::string>, bool, std::vector<std::string>, AppTypes,
                 std::optional<AppTypes>, nex::Executable, nex::Message>;

/// The decoded arguments of one request. Reading a key the command does not have, or with the
/// accessor of another kind, throws: the dispatcher answers that as a fault of the body.
class Args {
public:
    struct Entry {
        std::string_view key;
        ArgValue value;
    };
    explicit Args(std::vector<Entry> entries) : entries_(std::move(entries)) {}

    /// A Text, or a StoredPath already resolved.
    const std::string& text(std::string_view key) const { return get<std::string>(key, "text"); }
    const std::optional<std::string>& optional_text(std::string_view key) const {
        return get<std::optional<std::string>>(key, "optional text");
    }
    /// A Flag or an OptionalFlag.
    bool flag(std::string_view key) const { return get<bool>(key, "flag"); }
    /// A TextList, or a StoredPathList already resolved.
    const std::vector<std::string>& texts(std::string_view key) const {
        return get<std::vector<std::string>>(key, "text list");
    }
    AppTypes app_type(std::string_view key) const { return get<AppTypes>(key, "application type"); }
    std::optional<AppTypes> optional_app_type(std::string_view key) const {
        return get<std::optional<AppTypes>>(key, "optional application type");
    }
    const nex::Executable& executable(std::string_view key) const {
        return get<nex::Executable>(key, "executable");
    }
    const nex::Message& message(std::string_view key) const {
        return get<nex::Message>(key, "message");
    }

private:
    template <class T>
    const T& get(std::string_view key, std::string_view what) const {
        const ArgValue& value = find(key, what);
        if (!std::holds_alternative<T>(value)) wrong_kind(key, what);
        return std::get<T>(value);
    }
    const ArgValue& find(std::string_view key, std::string_view what) const;
    [[noreturn]] static void wrong_kind(std::string_view key, std::string_view what);

    std::vector<Entry> entries_;
};

/// Decoded arguments, or the rejection text of the first argument that could not be taken.
struct ArgsRead {
    std::optional<Args> args;
    std::string rejection;
};

/// Takes the arguments of `command` out of `object` in the order of `wanted`; stored paths are
/// resolved against `state`.
ArgsRead read_args(std::string_view command, const std::vector<ArgSpec>& wanted, const Json& object,
                   const AppState& state);

}  // namespace nex
