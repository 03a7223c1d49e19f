#include "state/executable_cache.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <future>
#include <memory>
#include <system_error>
#include <thread>

#include "platform/error_report.h"
#include "platform/platform.h"
#include "state/config_files.h"
#include "state/roots.h"
#include "utils/copy_file.h"
#include "utils/file_hash.h"
#include "utils/file_removal.h"
#include "utils/folder_size.h"
#include "utils/network_drives.h"
#include "utils/path.h"
#include "utils/path_queries.h"
#include "utils/tree_copy.h"

namespace nex {
namespace {

constexpr auto kProgressPeriod = std::chrono::milliseconds(100);

// Refreshes the configuration files of the application inside an existing cache folder; false at
// the first one that cannot be copied.
bool copy_app_config_files(const std::string& exe_folder, const std::string& cache_folder,
                           AppTypes app) {
    const bool in_programdata = app == AppTypes::KV || app == AppTypes::KVM;
    for (const auto& file : get_app_config_files(app)) {
        const auto place = [&](const std::string& folder) {
            return in_programdata ? join_names(folder, {"PROGRAMDATA", file.filename})
                                  : join_path(folder, file.filename);
        };
        if (!copy_file(place(exe_folder), place(cache_folder))) return false;
    }
    return true;
}

bool same_size(const std::string& exe_folder, const std::string& cache_folder) {
    const auto source = folder_size(exe_folder);
    const auto cached = source ? folder_size(cache_folder) : std::nullopt;
    return source && cached && *source == *cached;
}

}  // namespace

std::optional<std::string> get_exec_cache_path(platform::Platform& os, std::string_view exe) {
    const auto local = get_localappdata(os);
    if (!local) return std::nullopt;
    const auto digest = hash_file(exe);
    if (!digest) return std::nullopt;
    return join_names(*local, {"Temp", "VQR", *digest});
}

std::uint32_t progress_percentage(std::uint64_t measured, std::uint64_t full) {
    const float rounded =
        std::round(static_cast<float>(measured) / static_cast<float>(full) * 100.0f);
    if (!(rounded > 0.0f)) return 0;  // negative or not a number
    if (rounded >= 4294967296.0f) return 4294967295u;
    return static_cast<std::uint32_t>(rounded);
}

Executable ExecutableCache::prepare_launch(Executable exec) {
    const std::string exe = resolve_relative_path(state_, exec.diskpath);
    exec.diskpath = exe;
    if (!is_network_path(os_, exe)) return exec;
    const auto failed = [&] {
        listener_.tell(Message{LogType::ERROR, std::string(kCacheFailedMessage)});
        return exec;
    };
    const auto cache_folder = get_exec_cache_path(os_, exe);
    if (!cache_folder) return failed();
    const auto exe_folder = parent_of(exe);
    const auto name = platform::path_text(platform::fs_path(exe).filename());
    if (!exe_folder || name.empty()) return failed();

    // A second launch of the same executable waits here, then finds the copy the first made.
    std::lock_guard hold(lock_for(*cache_folder));
    const bool up_to_date = path_exists(*cache_folder) &&
                            copy_app_config_files(*exe_folder, *cache_folder, exec.app_id) &&
                            same_size(*exe_folder, *cache_folder);
    if (!up_to_date && !download_to_cache(*exe_folder, *cache_folder, exec.version))
        return failed();
    exec.diskpath = join_path(*cache_folder, name);
    return exec;
}

std::mutex& ExecutableCache::lock_for(const std::string& cache_folder) {
    std::lock_guard hold(locks_mutex_);
    return locks_[cache_folder];
}

bool ExecutableCache::download_to_cache(const std::string& exe_folder,
                                        const std::string& cache_folder,
                                        const std::string& version) {
    listener_.tell(Message{LogType::LOG, std::string(kDownloadMessage)});
    // The copy is made beside the cache folder and takes its place only when complete, so a cache
    // folder never holds a partial copy.
    const std::string copy = cache_folder + ".partial";
    for (const auto& folder : {cache_folder, copy}) {
        if (const auto error = remove_folder(folder)) {
            report_error("Error while deleting the cache folder : " + error.message());
            return false;
        }
    }
    const auto full = folder_size(exe_folder);
    if (!full) return false;

    // The copy counts what it writes as a measure of the copy would (log folders left out), so
    // the progress costs no walk of the folder being written.
    const auto written = std::make_shared<CopyCounter>();
    written->counts = counts_in_folder_size;
    std::promise<bool> done;
    std::future<bool> copied = done.get_future();
    try {
        std::thread([exe_folder, copy, written, done = std::move(done)]() mutable {
            done.set_value(copy_folder(exe_folder, copy, written.get()));
        }).detach();
    } catch (const std::system_error&) {
        return false;
    }

    const bool to_pages = listener_.has_pages();
    std::uint32_t last_sent = 0;
    while (copied.wait_for(kProgressPeriod) == std::future_status::timeout) {
        if (!to_pages) continue;
        const std::uint32_t progress =
            progress_percentage(written->bytes.load(std::memory_order_relaxed), *full);
        // 100 is the final event's: the pages end the progress when it arrives, once.
        if (progress == last_sent || progress == 100) continue;
        send_progress(version, progress, true);
        last_sent = progress;
    }
    bool success = false;
    try {
        success = copied.get();
    } catch (const std::future_error&) {
        // The copier ended without answering.
    }
    if (to_pages) send_progress(version, 100, false);
    if (!success) {
        remove_folder(copy);
        return false;
    }
    if (move_into_place(copy, cache_folder) != PlacedCopy::Copied) return false;
    listener_.tell(Message{LogType::INFO, std::string(kReadyMessage)});
    return true;
}

void ExecutableCache::send_progress(const std::string& version, std::uint32_t progress,
                                    bool report_failure) {
    const auto error = listener_.progress(NetworkLaunchProgress{version, progress});
    if (error && report_failure) report_error("Failed to send the message to frontend : " + *error);
}

}  // namespace nex
