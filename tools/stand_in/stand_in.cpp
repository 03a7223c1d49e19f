// A stand-in for a hosted application: it records how it was started and ends at once, so that a
// launch can be seen (in the demo) and checked (in the tests) without the real program.
// Each start appends one line {"exe": ..., "args": [...], "cwd": ...} to the file named by
// NEX_STAND_IN_LOG, else to launches.log beside the program, and prints one line on standard
// output. It exits 0, or 1 when the line cannot be recorded.
// When a manifest (stand_in_manifest.json: {"files": {relative path: size}}) lies beside the
// program, the line also holds "complete": whether every file it lists is there with its size, as
// a program started from a half-copied folder would find out; "config_complete" says the same of
// the folder given after "-c" (false without a manifest there). NEX_STAND_IN_HOLD_MS keeps the
// program running that long after recording, as a real program runs while the user works.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

namespace {

std::string own_path(const char* argv0) {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(argv0) : path.string();
}

// One write of the whole line, so that programs started side by side never mix their lines.
bool append_line(const std::string& file, const std::string& line) {
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool whole = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    return close(fd) == 0 && whole;
}

// Whether the folder holds every file of its manifest with its listed size; absent without one.
std::optional<bool> matches_manifest(const std::filesystem::path& folder) {
    std::ifstream in(folder / "stand_in_manifest.json");
    if (!in) return std::nullopt;
    const auto manifest = nlohmann::json::parse(in, nullptr, false);
    if (!manifest.is_object() || !manifest.contains("files") || !manifest["files"].is_object())
        return false;
    for (const auto& [name, size] : manifest["files"].items()) {
        std::error_code error;
        const auto length = std::filesystem::file_size(folder / name, error);
        if (error || !size.is_number_unsigned() || length != size.get<std::uintmax_t>())
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string exe = own_path(argv[0]);
    nlohmann::ordered_json record = {{"exe", exe}, {"args", nlohmann::ordered_json::array()}};
    for (int i = 1; i < argc; ++i) record["args"].push_back(argv[i]);
    std::error_code error;
    record["cwd"] = std::filesystem::current_path(error).string();
    if (const auto complete = matches_manifest(std::filesystem::path(exe).parent_path())) {
        record["complete"] = *complete;
    }
    // Ostrel's configuration folder, given after "-c", is checked the same way.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-c") == 0) {
            record["config_complete"] = matches_manifest(argv[i + 1]).value_or(false);
        }
    }

    const char* named = std::getenv("NEX_STAND_IN_LOG");
    const std::string log =
        named != nullptr && *named != '\0'
            ? std::string(named)
            : (std::filesystem::path(exe).parent_path() / "launches.log").string();
    const std::string line =
        record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    if (!append_line(log, line)) {
        std::cerr << "nex-stand-in: cannot record the start in " << log << ": "
                  << std::strerror(errno) << "\n";
        return 1;
    }
    std::cout << std::filesystem::path(exe).filename().string() << " started with " << argc - 1
              << " argument" << (argc == 2 ? "" : "s") << "\n";
    if (const char* hold = std::getenv("NEX_STAND_IN_HOLD_MS")) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::strtol(hold, nullptr, 10)));
    }
    return 0;
}
