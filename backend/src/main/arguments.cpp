#include "main/arguments.h"

namespace nex {
namespace {

struct Taken {
    std::optional<ArgValue> value;
    std::string reason;
};

template <class T>
Taken from_read(Read<T> read) {
    if (!read.value) return {std::nullopt, std::move(read.reason)};
    return {ArgValue(std::move(*read.value)), {}};
}

Taken take(ArgKind kind, const Json& value) {
    switch (kind) {
        case ArgKind::Text:
            if (!value.is_string()) return {std::nullopt, invalid_type(value, "a string")};
            return {ArgValue(value.get<std::string>()), {}};
        case ArgKind::OptionalText:
            if (value.is_null()) return {ArgValue(std::optional<std::string>()), {}};
            if (!value.is_string()) return {std::nullopt, invalid_type(value, "a string")};
            return {ArgValue(std::optional<std::string>(value.get<std::string>())), {}};
        case ArgKind::Flag:
            if (!value.is_boolean()) return {std::nullopt, invalid_type(value, "a boolean")};
            return {ArgValue(value.get<bool>()), {}};
        case ArgKind::TextList: {
            if (!value.is_array()) return {std::nullopt, invalid_type(value, "a sequence")};
            std::vector<std::string> texts;
            for (const auto& item : value) {
                if (!item.is_string()) return {std::nullopt, invalid_type(item, "a string")};
                texts.push_back(item.get<std::string>());
            }
            return {ArgValue(std::move(texts)), {}};
        }
        case ArgKind::AppType: return from_read(read_app_type(value));
        case ArgKind::OptionalAppType: {
            if (value.is_null()) return {ArgValue(std::optional<AppTypes>()), {}};
            auto read = read_app_type(value);
            if (!read.value) return {std::nullopt, std::move(read.reason)};
            return {ArgValue(std::optional<AppTypes>(*read.value)), {}};
        }
        case ArgKind::Executable: return from_read(read_executable(value));
        case ArgKind::Message: return from_read(read_message(value));
    }
    return {std::nullopt, "unknown argument kind"};
}

bool optional_kind(ArgKind kind) { return kind == ArgKind::OptionalText || kind == ArgKind::OptionalAppType; }

}  // namespace

ArgsRead read_args(std::string_view command, const std::vector<ArgSpec>& wanted, const Json& object) {
    std::vector<ArgValue> values;
    values.reserve(wanted.size());
    for (const auto& arg : wanted) {
        const std::string key(arg.key);
        std::string reason;
        const bool present = object.is_object() && object.contains(key);
        if (!present && optional_kind(arg.kind)) {
            values.push_back(take(arg.kind, Json()).value.value());
            continue;
        }
        if (!present) {
            reason = "command " + std::string(command) + " missing required key " + key;
        } else {
            auto taken = take(arg.kind, object.at(key));
            if (taken.value) {
                values.push_back(std::move(*taken.value));
                continue;
            }
            reason = std::move(taken.reason);
        }
        return {std::nullopt,
                "invalid args `" + key + "` for command `" + std::string(command) + "`: " + reason};
    }
    return {Args(std::move(values)), {}};
}

}  // namespace nex
