#include "utils/tree_copy.h"

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/error_report.h"
#include "platform/file_copy.h"
#include "platform/platform.h"
#include "utils/file_fault.h"
#include "utils/file_removal.h"
#include "utils/partial_copy.h"
#include "utils/path.h"
#include "utils/path_queries.h"
#include "utils/worker_pool.h"

namespace nex {
namespace fs = std::filesystem;

namespace {

// Files that a folder copy copies at once, and that it queues ahead of them: enough to keep the
// threads busy, few enough for a tree of any size.
constexpr unsigned kCopyThreads = 4;
constexpr std::ptrdiff_t kQueuedFiles = 64;

// Whether `inner` is `outer` or lies below it; both canonical.
bool is_within(const fs::path& inner, const fs::path& outer) {
    auto a = inner.begin();
    for (auto b = outer.begin(); b != outer.end(); ++a, ++b) {
        if (a == inner.end() || *a != *b) return false;
    }
    return true;
}

// The recursive copy behind copy_folder: a refusal stops it before anything is copied; entry
// failures are collected and the walk goes on. The walk makes the folders and hands the files to a
// few threads: a copy of many files waits on the system for each one's creation and content (a
// network drive most of all), and moving content keeps a processor busy.
class TreeCopy {
public:
    TreeCopy(fs::path source, fs::path destination, CopyCounter* counter)
        : source_(std::move(source)), destination_(std::move(destination)), counter_(counter) {
        if (counter_ != nullptr) {
            count_ = [counter](std::uint64_t bytes) {
                counter->bytes.fetch_add(bytes, std::memory_order_relaxed);
            };
        }
    }

    std::optional<std::string> refusal;
    std::vector<std::string> failures;

    void run() {
        std::error_code error;
        const auto status = fs::status(source_, error);
        if (error || !fs::exists(status)) {
            refusal = "the source " + text(source_) + " does not exist";
            return;
        }
        if (fs::exists(fs::symlink_status(destination_, error))) {
            refusal = "the destination " + text(destination_) + " already exists";
            return;
        }
        if (!fs::is_directory(status)) {
            copy_one_file(source_, destination_, true);
            return;
        }
        if (!fs::create_directory(destination_, error)) {
            refusal = "could not create " + text(destination_) + " : " +
                      (error ? error.message() : "it already exists");
            return;
        }
        created_ = true;
        const auto canonical_source = fs::canonical(source_, error);
        if (!error) destination_canonical_ = fs::canonical(destination_, error);
        if (error) {
            refusal = "could not compare " + text(source_) + " and " + text(destination_) + " : " +
                      error.message();
        } else if (is_within(destination_canonical_, canonical_source)) {
            refusal = "the destination " + text(destination_) + " lies inside the source " +
                      text(source_);
        } else {
            ancestors_.push_back(canonical_source);
            start_file_threads();
            copy_children(source_, destination_, true);
            files_.reset();  // waits for the files still being copied
        }
        if (refusal) remove_destination();
    }

    /// Removes what this copy created at the destination.
    void remove_destination() {
        if (!created_) return;
        std::error_code error;
        fs::remove_all(destination_, error);
        if (error) fail("could not remove " + text(destination_) + " : " + error.message());
    }

private:
    static std::string text(const fs::path& path) { return platform::path_text(path); }

    void fail(std::string failure) {
        std::lock_guard hold(failures_mutex_);
        failures.push_back(std::move(failure));
    }

    void start_file_threads() {
        try {
            files_.emplace(kCopyThreads);
        } catch (const std::system_error&) {
            // Without threads the walk copies each file itself.
        }
    }

    // Hands the file to the copying threads, waiting while many are queued.
    void copy_file_soon(fs::path from, fs::path to, bool counted) {
        if (!files_) return copy_one_file(from, to, counted);
        {
            std::unique_lock hold(queue_mutex_);
            queue_room_.wait(hold, [this] { return queued_ < kQueuedFiles; });
            ++queued_;
        }
        files_->spawn([this, from = std::move(from), to = std::move(to), counted] {
            copy_one_file(from, to, counted);
            {
                std::lock_guard hold(queue_mutex_);
                --queued_;
            }
            queue_room_.notify_one();
        });
    }

    // Whether the files below the copied folder `name` count, in a folder where they do when
    // `counted`.
    bool counts(bool counted, const fs::path& name) const {
        return counted && counter_ != nullptr &&
               (!counter_->counts || counter_->counts(text(name)));
    }

    void copy_one_file(const fs::path& from, const fs::path& to, bool counted) {
        static const platform::CopiedBytes uncounted;
        if (const std::error_code error =
                platform::copy_new_file(from, to, counted ? count_ : uncounted)) {
            // A file partly written by this copy goes; one that another writer put there stays.
            std::error_code ignored;
            if (error != std::errc::file_exists) fs::remove(to, ignored);
            fail("could not copy " + text(from) + " to " + text(to) + " : " + error.message());
        } else if (from == source_) {
            created_ = true;
        }
    }

    void copy_children(const fs::path& from, const fs::path& to, bool counted) {
        std::error_code error;
        fs::directory_iterator listing(from, error);
        if (error) {
            fail("could not list " + text(from) + " : " + error.message());
            return;
        }
        for (const fs::directory_iterator end; listing != end; listing.increment(error)) {
            const fs::directory_entry& entry = *listing;
            copy_entry(entry, to / entry.path().filename(), counted);
        }
        if (error) fail("could not list " + text(from) + " : " + error.message());
    }

    void copy_entry(const fs::directory_entry& entry, const fs::path& target, bool counted) {
        std::error_code error = injected_file_fault(FileStep::CopyEntry, entry.path());
        // The listing's own type where it is not a link: no system call per plain file.
        bool is_folder = false;
        if (!error) is_folder = entry.is_directory(error);
        if (error) {
            fail("could not read " + text(entry.path()) + " : " + error.message());
            return;
        }
        if (!is_folder) {
            copy_file_soon(entry.path(), target, counted);
            return;
        }
        // Only a link can lead back to a folder being copied (or into the copy itself).
        fs::path canonical = ancestors_.back() / entry.path().filename();
        if (entry.is_symlink(error)) {
            canonical = fs::canonical(entry.path(), error);
            if (error) {
                fail("could not follow " + text(entry.path()) + " : " + error.message());
                return;
            }
            if (leads_into_copy(canonical)) {
                fail("the link " + text(entry.path()) + " leads back into the copy");
                return;
            }
        }
        if (!fs::create_directory(target, error)) {
            fail("could not create " + text(target) + " : " +
                 (error ? error.message() : "it already exists"));
            return;
        }
        ancestors_.push_back(std::move(canonical));
        copy_children(entry.path(), target, counts(counted, target.filename()));
        ancestors_.pop_back();
    }

    // Whether following a folder link to `target` (canonical) would copy a folder into itself: it
    // is the source, the destination or a folder above either, lies inside the destination, or is
    // a folder of the walk down to here.
    bool leads_into_copy(const fs::path& target) const {
        return is_within(ancestors_.front(), target) || is_within(destination_canonical_, target) ||
               is_within(target, destination_canonical_) ||
               std::find(ancestors_.begin(), ancestors_.end(), target) != ancestors_.end();
    }

    fs::path source_;
    fs::path destination_;
    fs::path destination_canonical_;
    // Canonical folders from the source down to the one being copied.
    std::vector<fs::path> ancestors_;
    CopyCounter* counter_;
    platform::CopiedBytes count_;      // adds to the counter; empty without one
    std::optional<WorkerPool> files_;  // absent: the walk copies each file itself
    // Not a std::counting_semaphore: with MinGW's, a copy under wine waited for ever.
    std::mutex queue_mutex_;
    std::condition_variable queue_room_;
    std::ptrdiff_t queued_ = 0;
    std::mutex failures_mutex_;
    bool created_ = false;
};

// Whether a copy of `resolved_source` to `destination` may begin: the source exists, and the
// destination's parent folder is made when missing (a failure shows in the copy itself).
bool begin_copy(std::string_view resolved_source, std::string_view destination) {
    if (!path_exists(resolved_source) || !platform::is_system_path(destination)) return false;
    const auto parent = parent_of(destination);
    if (!parent) return false;
    std::error_code ignored;
    fs::create_directories(platform::fs_path(*parent), ignored);
    return true;
}

// The copy of a begun copy_folder, its failures reported.
bool copy_tree(std::string_view resolved_source, std::string_view destination,
               CopyCounter* counter) {
    TreeCopy copy(platform::fs_path(resolved_source), platform::fs_path(destination), counter);
    copy.run();
    if (!copy.refusal && copy.failures.empty()) return true;
    if (copy.refusal) {
        report_error("Could not copy directory : " + *copy.refusal);
    } else {
        copy.remove_destination();
    }
    for (const auto& failure : copy.failures) report_error("Could not copy directory : " + failure);
    return false;
}

}  // namespace

bool copy_folder(std::string_view resolved_source, std::string_view destination,
                 CopyCounter* counter) {
    return begin_copy(resolved_source, destination) &&
           copy_tree(resolved_source, destination, counter);
}

PlacedCopy move_into_place(std::string_view copy, std::string_view destination) {
    std::error_code error;
    fs::rename(platform::fs_path(copy), platform::fs_path(destination), error);
    if (!error) return PlacedCopy::Copied;
    const bool already_there = path_exists(destination);
    if (!already_there) {
        report_error("Could not copy directory : could not move " + std::string(copy) + " to " +
                     std::string(destination) + " : " + error.message());
    }
    remove_folder(copy);
    return already_there ? PlacedCopy::AlreadyThere : PlacedCopy::Failed;
}

PlacedCopy copy_folder_into_place(std::string_view resolved_source, std::string_view destination) {
    if (!begin_copy(resolved_source, destination)) return PlacedCopy::Failed;
    const fs::path target = platform::fs_path(destination);
    std::error_code error;
    if (fs::exists(fs::symlink_status(target, error))) return PlacedCopy::AlreadyThere;
    const auto partial = PartialCopy::beside(target, error);
    if (!partial) {
        report_error("Could not copy directory : could not begin a copy beside " +
                     std::string(destination) + " : " + error.message());
        return PlacedCopy::Failed;
    }
    // Begun above: the partial copy lies beside the destination, in the same parent.
    const std::string copy = platform::path_text(partial->folder());
    if (!copy_tree(resolved_source, copy, nullptr)) return PlacedCopy::Failed;
    return move_into_place(copy, destination);
}

}  // namespace nex
