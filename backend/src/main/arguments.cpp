/*
 * Turns the JSON arguments object of a page command into typed values, guided by the command's
 * list of wanted keys and kinds. read_args looks up each key, take checks and converts the value,
 * and resolve_stored then rewrites stored paths against the state. The first argument that fails
 * ends the reading, so the caller gets either a full set or a rejection text. Bodies later fetch
 * the values by key through Args.
 */
#include "main/arguments.h"

#include <stdexcept>

#include "state/roots.h"

namespace nex {
namespace {

// Holds a value or, when `value` is empty, the reason it was refused.
struct Taken {
    std::optional<ArgValue> value;
    std::string reason;
};

template <class T>
Taken from_read(Read<T> read) {
    if (!read.value) return {std::nullopt, std::move(read.reason)};
    return {ArgValue(std::move(*read.value)), {}};
}

// One item that is not a string refuses the whole list, and the reason describes that item. An
// empty array is a valid, empty list.
Taken take_texts(const Json& value) {
    if (!value.is_array()) return {std::nullopt, invalid_type(value, "a sequence")};
    std::vector<std::string> texts;
    for (const auto& item : value) {
        if (!item.is_string()) return {std::nullopt, invalid_type(item, "a string")};
        texts.push_back(item.get<std::string>());
    }
    return {ArgValue(std::move(texts)), {}};
}

// Nothing is coerced between JSON types here: the number 1 is refused for a Flag, and so is the
// text "true".
Taken take(ArgKind kind, const Json& value) {
    switch (kind) {
        case ArgKind::Text:
        case ArgKind::StoredPath:
            if (!value.is_string()) return {std::nullopt, invalid_type(value, "a string")};
            return {ArgValue(value.get<std::string>()), {}};
        case ArgKind::OptionalText:
            // An empty optional inside the ArgValue is an accepted value; a refusal leaves
            // Taken::value itself empty.
            if (value.is_null()) return {ArgValue(std::optional<std::string>()), {}};
            if (!value.is_string()) return {std::nullopt, invalid_type(value, "a string")};
            return {ArgValue(std::optional<std::string>(value.get<std::string>())), {}};
        case ArgKind::OptionalFlag:
            if (value.is_null()) return {ArgValue(false), {}};
            [[fallthrough]];
        case ArgKind::Flag:
            if (!value.is_boolean()) return {std::nullopt, invalid_type(value, "a boolean")};
            return {ArgValue(value.get<bool>()), {}};
        case ArgKind::TextList:
        case ArgKind::StoredPathList:
            return take_texts(value);
        case ArgKind::AppType:
            return from_read(read_app_type(value));
        case ArgKind::OptionalAppType: {
            if (value.is_null()) return {ArgValue(std::optional<AppTypes>()), {}};
            auto read = read_app_type(value);
            if (!read.value) return {std::nullopt, std::move(read.reason)};
            return {ArgValue(std::optional<AppTypes>(*read.value)), {}};
        }
        case ArgKind::Executable:
            return from_read(read_executable(value));
        case ArgKind::Message:
            return from_read(read_message(value));
    }
    // Each enumerator returns above, so only a value outside the enum gets here.
    return {std::nullopt, "unknown argument kind"};
}

// The stored-path kinds resolve every text they hold.
void resolve_stored(ArgKind kind, ArgValue& value, const AppState& state) {
    if (kind == ArgKind::StoredPath) {
        // take stored a std::string for this kind; with another alternative std::get would throw.
        auto& text = std::get<std::string>(value);
        text = resolve_relative_path(state, text);
    } else if (kind == ArgKind::StoredPathList) {
        for (auto& text : std::get<std::vector<std::string>>(value)) {
            text = resolve_relative_path(state, text);
        }
    }
}

// Must list only kinds for which take accepts null, since read_args unwraps that result without
// testing it.
bool optional_kind(ArgKind kind) {
    return kind == ArgKind::OptionalText || kind == ArgKind::OptionalFlag ||
           kind == ArgKind::OptionalAppType;
}

}  // namespace

// command_table_json writes these names, so changing one changes that listing.
std::string_view kind_name(ArgKind kind) {
    switch (kind) {
        case ArgKind::Text:
            return "text";
        case ArgKind::OptionalText:
            return "optional_text";
        case ArgKind::Flag:
            return "flag";
        case ArgKind::OptionalFlag:
            return "optional_flag";
        case ArgKind::TextList:
            return "text_list";
        case ArgKind::AppType:
            return "app_type";
        case ArgKind::OptionalAppType:
            return "optional_app_type";
        case ArgKind::Executable:
            return "executable";
        case ArgKind::Message:
            return "message";
        case ArgKind::StoredPath:
            return "stored_path";
        case ArgKind::StoredPathList:
            return "stored_path_list";
    }
    return "unknown";
}

// The reference points into entries_, so it must not outlive this Args.
const ArgValue& Args::find(std::string_view key, std::string_view what) const {
    for (const Entry& entry : entries_) {
        if (entry.key == key) return entry.value;
    }
    throw std::logic_error("no argument `" + std::string(key) + "` (" + std::string(what) +
                           ") in this command");
}

void Args::wrong_kind(std::string_view key, std::string_view what) {
    throw std::logic_error("argument `" + std::string(key) + "` is not a " + std::string(what));
}

ArgsRead read_args(std::string_view command, const std::vector<ArgSpec>& wanted, const Json& object,
                   const AppState& state) {
    std::vector<Args::Entry> entries;
    entries.reserve(wanted.size());
    for (const auto& arg : wanted) {
        const std::string key(arg.key);
        std::string reason;
        // Arguments that are not an object count as having no keys, which a command with no
        // required keys still accepts. Keys that are not wanted are ignored.
        const bool present = object.is_object() && object.contains(key);
        if (!present && optional_kind(arg.kind)) {
            // A default Json is null, so an absent optional argument gets the same value as an
            // explicit null.
            entries.push_back({arg.key, take(arg.kind, Json()).value.value()});
            continue;
        }
        if (!present) {
            reason = "command " + std::string(command) + " missing required key " + key;
        } else {
            auto taken = take(arg.kind, object.at(key));
            if (taken.value) {
                resolve_stored(arg.kind, *taken.value, state);
                // The entry keeps a view of the key, so the text behind the ArgSpec must outlive
                // the Args.
                entries.push_back({arg.key, std::move(*taken.value)});
                continue;
            }
            reason = std::move(taken.reason);
        }
        // For is_empty without its path: "invalid args `path` for command `is_empty`: command
        // is_empty missing required key path".
        return {std::nullopt,
                "invalid args `" + key + "` for command `" + std::string(command) + "`: " + reason};
    }
    return {Args(std::move(entries)), {}};
}

}  // namespace nex
