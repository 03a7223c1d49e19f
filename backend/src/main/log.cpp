/*
 * Keeps one log file per run and carries messages to it and to the page. open_log_file makes the
 * folder, trims it and opens a file named after the local time; the application state then holds
 * that file, and later writes are skipped when it is absent. backend_log finds the state through
 * the published handle, while save_console_log and write_environment_info are given theirs. A
 * failed write goes to report_error and not to backend_log, which would try the same file again.
 */
#include "main/log.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <vector>

#include "main/app_handle.h"
#include "platform/error_report.h"
#include "platform/platform.h"
#include "state/states.h"
#include "utils/file_removal.h"
#include "utils/folder_listing.h"
#include "utils/path_queries.h"
#include "utils/version.h"

namespace nex {
namespace {

namespace fs = std::filesystem;

// Trimming comes before this run's file is created, so the folder can hold 21 entries afterwards.
constexpr std::size_t kKeptEntries = 20;

std::string local_time_text(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    // The two systems' functions take the same arguments in opposite order.
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char text[64];
    // strftime returns 0 when the text does not fit, which would give an empty string; the formats
    // used here need about 20 of the 64 bytes.
    const std::size_t size = std::strftime(text, sizeof text, format, &local);
    return std::string(text, size);
}

// Every entry counts; names in NTFS order, so the oldest log names come first.
void rotate(const fs::path& folder) {
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) {
        report_error("Could not get directory " + platform::path_text(folder) +
                     " data : " + error.message());
        return;
    }
    std::vector<std::string> names;
    // A failed increment makes the iterator equal to the end, so the loop stops and the names read
    // so far are still trimmed.
    for (; it != fs::directory_iterator(); it.increment(error)) {
        names.push_back(platform::path_text(it->path().filename()));
    }
    if (error) report_error("Could not read file data : " + error.message());
    std::sort(names.begin(), names.end(), ntfs_name_less);
    if (names.size() <= kKeptEntries) return;
    // With 25 names, i goes from 4 down to 0 and the first five are deleted. The check above keeps
    // the unsigned subtraction from wrapping when there are fewer than 20.
    for (std::size_t i = names.size() - kKeptEntries; i-- > 0;) {
        delete_file(platform::path_text(folder / platform::fs_path(names[i])));
    }
}

}  // namespace

std::optional<LogFile> open_log_file(platform::Platform& os) {
    auto appdata = get_appdata(os);
    if (!appdata) return std::nullopt;
    const fs::path folder = platform::fs_path(*appdata) / "VQR" / "NEX" / "logs";
    // The error can be dropped because a folder that is still missing makes rotate report it.
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    rotate(folder);
    // Fixed-width parts from year to second make name order follow time order, which rotate relies
    // on. The time has letters instead of colons, which Windows does not allow in file names.
    const std::string path = platform::path_text(
        folder / platform::fs_path("NEX_" + local_time_text("%Y-%m-%d %Hh%Mm%Ss") + ".log"));
    auto opened = LogFile::open(path);
    if (!opened.file) report_error("Could not open file " + path + " : " + opened.error);
    return std::move(opened.file);
}

std::string format_log_line(const Message& message) {
    return local_time_text("%Y-%m-%d %H:%M:%S") + " [" +
           std::string(log_type_name(message.log_type)) + "] - " + message.content;
}

void write_log_line(const LogFile& file, const std::string& line) {
    if (auto error = file.write_line(line)) report_error("Couldn't write to file: " + *error);
}

void backend_log(const Message& message, bool write_to_file, bool emit_to_page) {
    const AppHandle* handle = app_handle();
    if (!handle) return;
    // A failed emit is reported but does not keep the line from the file.
    if (emit_to_page && handle->shell.window_exists(shell::kMainWindow)) {
        auto sent = handle->shell.emit(shell::kMainWindow, "display_backend_log", to_json(message));
        if (!sent.ok) report_error("Failed to send the message to frontend : " + sent.error);
    }
    if (write_to_file && handle->state.log_file)
        write_log_line(*handle->state.log_file, format_log_line(message));
}

void write_environment_info(const AppHandle& handle, platform::Platform& os) {
    const auto& file = handle.state.log_file;
    if (!file) return;
    // Each line is written on its own, so after a failure the following ones are still tried.
    auto line = [&](std::string_view key, const std::string& value, std::string_view failure) {
        if (auto error = file->write_line(std::string(key) + " :: " + value)) {
            report_error(std::string(failure) + *error);
        }
    };
    line("NEX-BRENMAR_VERSION", std::string(kVersion), "Couldn't write version to file: ");
    if (const auto& folder = handle.state.exec_folder)
        line("EXECUTABLE_PATH", *folder, "Couldn't write executable path to file: ");
    const auto account = os.account_name();
    // With an account "user1" and no display name the line reads "user1 (user1)"; with neither it
    // reads "unknown (Unknown)".
    const std::string display = os.display_name().value_or(account.value_or("Unknown"));
    line("USER_NAME", account.value_or("unknown") + " (" + display + ")",
         "Couldn't write user name to file: ");
    auto computer = os.dns_host_name();
    if (!computer) computer = os.physical_dns_host_name();
    line("COMPUTER_NAME", computer.value_or("LocalHost"), "Couldn't write computer name to file: ");
    line("DISTRIBUTION", os.os_description().value_or("Unknown " + os.os_family()),
         "Couldn't write platform to file: ");
    line("ARCH", os.machine_architecture().value_or("unknown"),
         "Couldn't write platform to file: ");
}

void save_console_log(const AppState& state, const Message& message) {
    if (state.log_file) write_log_line(*state.log_file, format_log_line(message));
}

}  // namespace nex
