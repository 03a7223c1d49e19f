// The small records that cross the bridge, and the hosted-application types.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace nex {

enum class LogType { LOG, INFO, WARN, ERROR, ALERT, DEBUG };
enum class AppTypes { KV, KVM, OL, FX };

struct Message {
    LogType log_type = LogType::LOG;
    std::string content;
};

struct Executable {
    std::string diskpath;
    AppTypes app_id = AppTypes::KV;
    std::string version;
};

/// The payload of `network_launch_progress`: the executable named by its version, and the whole
/// percentage of its folder copied so far.
struct NetworkLaunchProgress {
    std::string exec_version;
    std::uint32_t progress = 0;
};

/// One hosted application of the application state.
struct Application {
    std::string name;
    AppTypes app_type;
};

/// The four rows in their fixed order: Korvel, Ostrel, Farnex, Korvel Manager.
std::vector<Application> hosted_applications();

std::string_view log_type_name(LogType type);
std::string_view app_type_name(AppTypes type);
/// The folder id: KORVEL, KORVEL_MANAGER, OSTREL, FARNEX.
std::string app_type_upper_id(AppTypes type);

/// A value read from JSON, or the reader's reason for refusing it.
template <class T>
struct Read {
    std::optional<T> value;
    std::string reason;
    static Read fail(std::string why) { return {std::nullopt, std::move(why)}; }
};

Read<LogType> read_log_type(const nlohmann::ordered_json& value);
Read<AppTypes> read_app_type(const nlohmann::ordered_json& value);
Read<Message> read_message(const nlohmann::ordered_json& value);
Read<Executable> read_executable(const nlohmann::ordered_json& value);

nlohmann::ordered_json to_json(const Message& message);
/// {"exec_version": text, "progress": whole number}, in that order.
nlohmann::ordered_json to_json(const NetworkLaunchProgress& progress);

/// The reader's reason for a JSON value of the wrong type: "invalid type: null, expected a string".
std::string invalid_type(const nlohmann::ordered_json& value, std::string_view expected);

}  // namespace nex
