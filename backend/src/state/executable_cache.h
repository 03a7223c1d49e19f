// The local cache of executables that lie on network drives: a launch starts a local copy of the
// executable's whole folder, reused while it matches the network folder and copied afresh
// otherwise, with the progress shown to the pages and messages to the user.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "state/records.h"
#include "state/states.h"

namespace nex {

/// Where the cache reports what it does.
class CacheListener {
public:
    virtual ~CacheListener() = default;
    /// A message for the user, for the log and the pages.
    virtual void tell(const Message& message) = 0;
    /// Whether progress can reach the pages (their window exists).
    virtual bool has_pages() = 0;
    /// Sends one progress event to the pages; the shell's error text when it could not.
    virtual std::optional<std::string> progress(const NetworkLaunchProgress& progress) = 0;
};

/// The user's messages of a download into the cache.
inline constexpr std::string_view kDownloadMessage =
    "The executable selected is on the network, it will be downloaded in cache before opening";
inline constexpr std::string_view kReadyMessage = "The executable is ready and will start soon";
inline constexpr std::string_view kCacheFailedMessage =
    "The executable could not be downloaded for an unknown reason, it will be launched from the "
    "network";

/// LOCALAPPDATA\Temp\VQR\<SHA-256 of the executable file, 64 lower-case hexadecimal digits>;
/// absent without LOCALAPPDATA or when the file cannot be read.
std::optional<std::string> get_exec_cache_path(platform::Platform& os, std::string_view exe);

/// The whole percentage that `measured` bytes make of `full` bytes, computed in 32-bit floats,
/// halves rounded away from zero, saturated to 0 and 4294967295 (never capped at 100).
std::uint32_t progress_percentage(std::uint64_t measured, std::uint64_t full);

class ExecutableCache {
public:
    /// `state`, `os` and `listener` outlive the cache.
    ExecutableCache(const AppState& state, platform::Platform& os, CacheListener& listener)
        : state_(state), os_(os), listener_(listener) {}
    ExecutableCache(const ExecutableCache&) = delete;
    ExecutableCache& operator=(const ExecutableCache&) = delete;

    /// `exec` with its path resolved, or, for an executable on a network drive, with the path of
    /// the cached executable once the cache folder is up to date. Whenever the cache cannot be
    /// used the user is told and the network path is answered. Blocks until the copy is done;
    /// a launch of the same executable from another thread waits for it, then reuses the copy.
    Executable prepare_launch(Executable exec);

private:
    // One lock per cache folder, kept for the life of the cache.
    std::mutex& lock_for(const std::string& cache_folder);
    bool download_to_cache(const std::string& exe_folder, const std::string& cache_folder,
                           const std::string& version);
    void send_progress(const std::string& version, std::uint32_t progress, bool report_failure);

    const AppState& state_;
    platform::Platform& os_;
    CacheListener& listener_;
    std::mutex locks_mutex_;
    std::map<std::string, std::mutex> locks_;
};

}  // namespace nex
