/*
 * Converts the launcher's records and enumerations to and from JSON and keeps their fixed names. A
 * reader returns either a value or a reason. read_message and read_executable each describe their
 * record as a table of field names and functions; read_record walks that table, and assign stores
 * each value or hands its reason back. The first failure ends the reading, and its text reaches
 * the caller unchanged.
 */
#include "state/records.h"

#include <array>
#include <functional>

namespace nex {
namespace {

using Json = nlohmann::ordered_json;

// Position is meaning here and in the table below: the name functions index by the enumerator's
// number, and read_variant casts the index back. Names and enumerators must therefore stay in the
// same order.
constexpr std::array<std::string_view, 6> kLogTypeNames = {"LOG",   "INFO",  "WARN",
                                                           "ERROR", "ALERT", "DEBUG"};
constexpr std::array<std::string_view, 4> kAppTypeNames = {"KV", "KVM", "OL", "FX"};

// How the reader names a JSON value in its reasons.
std::string describe(const Json& value) {
    // Single values are shown with their content, arrays and maps by kind alone, which keeps a
    // reason short however large the input: 5 gives "integer `5`", a list gives "sequence".
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "boolean `" + value.dump() + "`";
        // The library stores non-negative numbers it parses as unsigned and negative ones as
        // signed; both read the same in a reason.
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "integer `" + value.dump() + "`";
        case Json::value_t::number_float:
            return "floating point `" + value.dump() + "`";
        case Json::value_t::string:
            return "string " + value.dump();
        case Json::value_t::array:
            return "sequence";
        case Json::value_t::object:
            return "map";
        default:
            return "value";
    }
}

// An enumeration: its name as a string, or a map holding only that name with a null value.
template <class E, std::size_t N>
Read<E> read_variant(const Json& value, const std::array<std::string_view, N>& names) {
    auto by_name = [&](const std::string& name) -> Read<E> {
        for (std::size_t i = 0; i < N; ++i) {
            if (names[i] == name) return {static_cast<E>(i), {}};
        }
        std::string list;
        // The first name gets no comma before it, so the application types come out as `KV`,
        // `KVM`, `OL`, `FX`.
        for (std::size_t i = 0; i < N; ++i) list += (i ? ", `" : "`") + std::string(names[i]) + "`";
        return Read<E>::fail("unknown variant `" + name + "`, expected one of " + list);
    };
    if (value.is_string()) return by_name(value.get<std::string>());
    if (value.is_object()) {
        // An empty map is refused here too, so begin() below always has a member to point at.
        if (value.size() != 1)
            return Read<E>::fail("invalid value: map, expected map with a single key");
        auto member = value.begin();
        // The name is judged before its value: {"KV": null} reads like "KV", {"KV": 1} fails on
        // the value, and {"XX": 1} fails on the name.
        auto read = by_name(member.key());
        if (!read.value) return read;
        if (!member.value().is_null())
            return Read<E>::fail(invalid_type(member.value(), "unit variant"));
        return read;
    }
    return Read<E>::fail(invalid_type(value, "string or map"));
}

Read<std::string> read_text(const Json& value) {
    if (!value.is_string()) return Read<std::string>::fail(invalid_type(value, "a string"));
    return {value.get<std::string>(), {}};
}

// One field of a record: its name and how to read it into the record under construction.
template <class R>
struct Field {
    std::string_view name;
    std::function<std::string(R&, const Json&)> read;  // empty text on success, else the reason
};

// On failure the slot keeps what it had. Empty text means success to read_record, so a failed read
// has to carry a reason that is not empty.
template <class R, class T>
std::string assign(T& slot, Read<T> read) {
    if (!read.value) return read.reason;
    slot = std::move(*read.value);
    return {};
}

// The record rules: an object read member by member (unknown members skipped, every field
// required), or an array holding exactly the fields in order.
template <class R, std::size_t N>
Read<R> read_record(const Json& value, std::string_view record,
                    const std::array<Field<R>, N>& fields) {
    // Filled in as the fields are read and given out just when all of them succeeded; on a failure
    // the half-filled record is dropped.
    R result{};
    std::array<bool, N> given{};
    if (value.is_object()) {
        // Members are taken in the order of the input, so the first bad one decides the reason,
        // and a bad member is reported ahead of a missing field.
        for (const auto& [key, member] : value.items()) {
            for (std::size_t i = 0; i < N; ++i) {
                if (fields[i].name != key) continue;
                if (auto why = fields[i].read(result, member); !why.empty())
                    return Read<R>::fail(why);
                given[i] = true;
            }
        }
        // Missing fields are looked for in table order: an empty map read as a Message names
        // `log_type`, not `content`.
        for (std::size_t i = 0; i < N; ++i) {
            if (!given[i])
                return Read<R>::fail("missing field `" + std::string(fields[i].name) + "`");
        }
        return {std::move(result), {}};
    }
    if (value.is_array()) {
        // Too short is refused before any element is read, so the indexing below stays inside the
        // array: ["INFO"] as a Message gives "invalid length 1, expected struct Message with 2
        // elements".
        if (value.size() < N) {
            return Read<R>::fail("invalid length " + std::to_string(value.size()) +
                                 ", expected struct " + std::string(record) + " with " +
                                 std::to_string(N) + " elements");
        }
        for (std::size_t i = 0; i < N; ++i) {
            if (auto why = fields[i].read(result, value[i]); !why.empty())
                return Read<R>::fail(why);
        }
        // Too long is refused after the fields were read, so a bad field is reported first:
        // ["INFO", "x", 1] fails on its length of 3, ["XX", "x", 1] on the unknown variant.
        if (value.size() > N) {
            return Read<R>::fail("invalid length " + std::to_string(value.size()) +
                                 ", expected fewer elements in array");
        }
        return {std::move(result), {}};
    }
    return Read<R>::fail(invalid_type(value, "struct " + std::string(record)));
}

}  // namespace

// The names are more than labels: for a KV row, find_kvuser_for_project joins the name to the
// APPDATA folder, so its spelling has to match the folder there.
std::vector<Application> hosted_applications() {
    return {{"Korvel", AppTypes::KV},
            {"Ostrel", AppTypes::OL},
            {"Farnex", AppTypes::FX},
            {"Korvel Manager", AppTypes::KVM}};
}

// The number is used as an index without a check, so the value must be one of the named types;
// app_type_name relies on the same.
std::string_view log_type_name(LogType type) {
    return kLogTypeNames[static_cast<std::size_t>(type)];
}
std::string_view app_type_name(AppTypes type) {
    return kAppTypeNames[static_cast<std::size_t>(type)];
}

std::string app_type_upper_id(AppTypes type) {
    switch (type) {
        case AppTypes::KV:
            return "KORVEL";
        case AppTypes::KVM:
            return "KORVEL_MANAGER";
        case AppTypes::OL:
            return "OSTREL";
        case AppTypes::FX:
            return "FARNEX";
    }
    // Reached just for a value outside the four cases, which gives an empty text.
    return {};
}

Read<LogType> read_log_type(const Json& value) {
    return read_variant<LogType>(value, kLogTypeNames);
}
Read<AppTypes> read_app_type(const Json& value) {
    return read_variant<AppTypes>(value, kAppTypeNames);
}

Read<Message> read_message(const Json& value) {
    // Built once, on the first call. The row order is part of the format, since a record given as
    // an array is matched to the rows by position.
    static const std::array<Field<Message>, 2> fields = {{
        {"log_type",
         [](Message& m, const Json& v) { return assign<Message>(m.log_type, read_log_type(v)); }},
        {"content",
         [](Message& m, const Json& v) { return assign<Message>(m.content, read_text(v)); }},
    }};
    return read_record(value, "Message", fields);
}

Read<Executable> read_executable(const Json& value) {
    // As an array an executable is therefore its path, its type and its version, such as
    // ["app.exe", "KV", "1.0"].
    static const std::array<Field<Executable>, 3> fields = {{
        {"diskpath",
         [](Executable& e, const Json& v) { return assign<Executable>(e.diskpath, read_text(v)); }},
        {"app_id", [](Executable& e,
                      const Json& v) { return assign<Executable>(e.app_id, read_app_type(v)); }},
        {"version",
         [](Executable& e, const Json& v) { return assign<Executable>(e.version, read_text(v)); }},
    }};
    return read_record(value, "Executable", fields);
}

// Shared wording for a value of the wrong kind: the number 5 where text is needed gives "invalid
// type: integer `5`, expected a string".
std::string invalid_type(const Json& value, std::string_view expected) {
    return "invalid type: " + describe(value) + ", expected " + std::string(expected);
}

Json to_json(const Message& message) {
    // The ordered JSON type keeps members as they were added, so the order of these assignments is
    // the order in the output.
    Json out = Json::object();
    out["log_type"] = log_type_name(message.log_type);
    out["content"] = message.content;
    return out;
}

Json to_json(const NetworkLaunchProgress& progress) {
    Json out = Json::object();
    out["exec_version"] = progress.exec_version;
    out["progress"] = progress.progress;
    return out;
}

}  // namespace nex
