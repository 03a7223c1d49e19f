#include "utils/file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <tuple>
#include <utility>

#include "platform/error_report.h"
#include "platform/file_commit.h"
#include "platform/file_copy.h"
#include "platform/platform.h"
#include "platform/sha256.h"
#include "utils/encoding.h"
#include "utils/path.h"
#include "utils/path_queries.h"
#include "utils/worker_pool.h"

namespace nex {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kReadChunk = 1 << 20;
// Small enough to come from the heap's free lists: a chunk as large as kReadChunk is mapped,
// zeroed and faulted in afresh at every launch, which costs more than hashing a small program.
constexpr std::size_t kHashChunk = 64 << 10;
// Files that a folder copy copies at once, and that it queues ahead of them: enough to keep the
// threads busy, few enough for a tree of any size.
constexpr unsigned kCopyThreads = 4;
constexpr std::ptrdiff_t kQueuedFiles = 64;

std::atomic<const FileFault*> installed_fault{nullptr};

std::error_code injected_fault(FileStep step, const fs::path& path) {
    const FileFault* fault = installed_fault.load(std::memory_order_acquire);
    return fault != nullptr ? (*fault)(step, platform::path_text(path)) : std::error_code{};
}

// The error a failed stream operation left in errno, or `fallback` when it left none.
std::error_code errno_or(std::errc fallback) {
    return errno != 0 ? std::error_code{errno, std::generic_category()}
                      : std::make_error_code(fallback);
}

// A file name split at its last dot; a name whose only dot is its first character is all stem.
struct NameParts {
    std::string stem;
    std::optional<std::string> extension;
};

NameParts split_name(const std::string& name) {
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return {name, std::nullopt};
    return {name.substr(0, dot), name.substr(dot + 1)};
}

std::string file_name_of(std::string_view path) {
    return platform::path_text(platform::fs_path(path).filename());
}

bool is_csv(std::string_view path) {
    return split_name(file_name_of(path)).extension == "csv";
}

// The whole content of a file, or the failure text of read_text_file.
struct BytesRead {
    std::optional<std::string> bytes;
    std::string error;
};

std::error_code not_a_system_path() {
    return std::make_error_code(std::errc::invalid_argument);
}

BytesRead read_bytes(std::string_view path) {
    if (!platform::is_system_path(path)) {
        return {std::nullopt, "Could not open file : " + not_a_system_path().message()};
    }
    const fs::path file = platform::fs_path(path);
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return {std::nullopt, "Could not open file : " + errno_or(std::errc::io_error).message()};
    }
    // POSIX opens a folder for reading; answer as the systems that refuse it do.
    std::error_code ignored;
    if (fs::is_directory(file, ignored)) {
        return {std::nullopt, "Could not open file : " +
                                  std::make_error_code(std::errc::is_a_directory).message()};
    }
    std::string bytes;
    std::error_code size_error;
    const auto size = fs::file_size(file, size_error);
    if (!size_error) bytes.reserve(size);
    // A small file needs no large chunk: one read gives it whole and the next finds its end.
    const std::size_t chunk_size =
        size_error ? kReadChunk : std::clamp<std::size_t>(size + 1, 4096, kReadChunk);
    std::string chunk(chunk_size, '\0');
    errno = 0;
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
        bytes.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        return {std::nullopt, "Could not read file : " + errno_or(std::errc::io_error).message()};
    }
    return {std::move(bytes), {}};
}

// Decodes with the byte-order mark's encoding when there is one, else with `otherwise`.
Decoded decode_marked(std::string_view bytes, TextEncoding otherwise) {
    if (const auto bom = detect_bom(bytes)) return decode(bytes.substr(bom->length), bom->encoding);
    return decode(bytes, otherwise);
}

// The temporary files of `target`'s saves are named ".<name>.<tag>.tmp" beside it.
std::string temporary_prefix(const fs::path& target) {
    return "." + platform::path_text(target.filename()) + ".";
}
constexpr std::string_view kTemporarySuffix = ".tmp";

// A fresh name beside `target` for its next content.
fs::path temporary_beside(const fs::path& target) {
    static std::atomic<unsigned> counter{0};
    thread_local std::mt19937_64 random{std::random_device{}()};
    const auto tag = std::to_string(random()) + "-" + std::to_string(counter.fetch_add(1));
    fs::path temporary = target;
    temporary.replace_filename(temporary_prefix(target) + tag + std::string(kTemporarySuffix));
    return temporary;
}

// Removes the temporary files that saves of `target` killed midway left beside it; those of saves
// still running are held and stay.
void remove_abandoned_temporaries(const fs::path& target) {
    const std::string prefix = temporary_prefix(target);
    std::error_code error;
    for (fs::directory_iterator it(target.parent_path(), error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = platform::path_text(it->path().filename());
        if (name.size() > prefix.size() + kTemporarySuffix.size() && name.starts_with(prefix) &&
            name.ends_with(kTemporarySuffix) && platform::is_abandoned(it->path())) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

struct WriteFailure {
    bool creating = false;  ///< The temporary file could not even be created.
    std::error_code error;
};

// Writes `bytes` to a temporary file beside `target`, makes it durable, renames it over `target`
// in one step and flushes the folder's names. On failure `target` is as it was and the temporary
// file is gone; a process killed midway leaves `target` as it was too, and the temporary file to
// the next save, which removes it.
std::optional<WriteFailure> replace_content(fs::path target, std::string_view bytes) {
    // A link keeps pointing at its file: the file gets the new content, the link stays.
    std::error_code ignored;
    if (fs::is_symlink(fs::symlink_status(target, ignored))) {
        auto real = fs::canonical(target, ignored);
        if (!ignored) target = std::move(real);
    }
    std::error_code error;
    // A name can be taken: a killed save's leftover, or a forked process that drew the same one.
    fs::path temporary = temporary_beside(target);
    platform::HeldFile held = platform::HeldFile::create(temporary, error);
    for (int again = 0; error == std::errc::file_exists && again < 8; ++again) {
        temporary = temporary_beside(target);
        held = platform::HeldFile::create(temporary, error);
    }
    if (error) return WriteFailure{true, error};
    {
        errno = 0;
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) error = errno_or(std::errc::io_error);
        errno = 0;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!error && out.fail()) error = errno_or(std::errc::io_error);
    }
    if (!error) error = injected_fault(FileStep::Write, temporary);
    if (!error) error = platform::sync_to_disk(temporary);
    // Let go before the rename: Windows may refuse to replace with a file another handle has open.
    held.release();
    if (!error) error = platform::replace_file(temporary, target);
    if (error) {
        fs::remove(temporary, ignored);
        return WriteFailure{false, error};
    }
    remove_abandoned_temporaries(target);
    if (const auto flushed = platform::sync_folder(target.parent_path())) {
        return WriteFailure{false, flushed};
    }
    return std::nullopt;
}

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
        std::error_code error = injected_fault(FileStep::CopyEntry, entry.path());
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
            bool loops = is_within(canonical, destination_canonical_);
            for (const auto& ancestor : ancestors_) loops = loops || canonical == ancestor;
            if (loops) {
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

// Creates the parent folder of `path` and every missing folder above it. Without a parent,
// `no_parent` is reported; a folder that cannot be made is reported after `cannot_create`.
bool make_parent_folder(std::string_view path, const std::string& no_parent,
                        const std::string& cannot_create) {
    const auto parent = parent_of(path);
    if (!parent) {
        report_error(no_parent);
        return false;
    }
    std::error_code error;
    fs::create_directories(platform::fs_path(*parent), error);
    if (error) {
        report_error(cannot_create + *parent + " : " + error.message());
        return false;
    }
    return true;
}

// NTFS compares names by their upper-cased UTF-16 units; names equal that way (possible only
// where names are case-sensitive) are told apart as written, byte by byte.
bool name_less(const std::u16string& folded_a, std::string_view a, const std::u16string& folded_b,
               std::string_view b) {
    return std::tie(folded_a, a) < std::tie(folded_b, b);
}

}  // namespace

TextRead read_text_file(std::string_view path) {
    auto read = read_bytes(path);
    if (!read.bytes) return {std::nullopt, std::move(read.error)};
    const std::string_view bytes = *read.bytes;
    Decoded first = decode_marked(bytes, TextEncoding::Utf8);
    if (!first.malformed) return {std::move(first.text), {}};

    const auto fallback = TextEncoding::Windows1252;
    report_error(std::string(path) + " was not a UTF8, trying " +
                 std::string(encoding_name(fallback)));
    // Under a mark the second decoding is the first again.
    Decoded second = detect_bom(bytes) ? std::move(first) : decode(bytes, fallback);
    if (second.malformed) {
        report_error(std::string(path) +
                     " met a problem in decoding, still sending the decoded string.");
    }
    return {std::move(second.text), {}};
}

bool write_file(std::string_view resolved_path, std::string_view content) {
    if (!platform::is_system_path(resolved_path)) return false;
    const std::string path{resolved_path};
    // Encoded before anything is touched: an unwritable CSV leaves no trace.
    std::optional<std::string> encoded;
    if (is_csv(path)) {
        encoded = encode_windows1252(content);
        if (!encoded) {
            report_error("Can't write file : " + path + ".");
            return false;
        }
        content = *encoded;
    }
    const bool existed = path_exists(path);
    if (!existed && !make_parent_folder(path, "", "Could not create file parent ")) return false;
    const auto failure = replace_content(platform::fs_path(path), content);
    if (failure && failure->creating && !existed) {
        report_error("Could not create file " + path + " : " + failure->error.message());
    }
    return !failure;
}

std::string get_conf_data(const std::vector<std::string>& resolved_paths) {
    std::string joined;
    for (const auto& path : resolved_paths) {
        if (!path_exists(path)) continue;
        auto read = read_text_file(path);
        if (!read.text) {
            report_error("Could not read file " + path + " : " + read.error);
            continue;
        }
        joined.append(*read.text).append("\r\n");
    }
    return joined;
}

bool copy_file(std::string_view source, std::string_view destination) {
    if (!platform::is_system_path(source) || !platform::is_system_path(destination)) {
        report_error("Could not copy file " + std::string(source) + " to " +
                     std::string(destination) + " : " + not_a_system_path().message());
        return false;
    }
    if (!make_parent_folder(destination, "Could not find parent of " + std::string(destination),
                            "Could not create directory ")) {
        return false;
    }
    const std::error_code error =
        platform::copy_file_over(platform::fs_path(source), platform::fs_path(destination));
    if (error) {
        report_error("Could not copy file " + std::string(source) + " to " +
                     std::string(destination) + " : " + error.message());
        return false;
    }
    return true;
}

bool copy_folder(std::string_view resolved_source, std::string_view destination,
                 CopyCounter* counter) {
    if (!path_exists(resolved_source) || !platform::is_system_path(destination)) return false;
    const auto parent = parent_of(destination);
    if (!parent) return false;
    std::error_code ignored;  // a failure shows in the copy itself
    fs::create_directories(platform::fs_path(*parent), ignored);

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

std::optional<std::string> copy_image_into_root(std::string_view picture_path,
                                                std::optional<std::string> root_folder) {
    if (!root_folder || !platform::is_system_path(picture_path)) return std::nullopt;
    std::error_code error;
    if (!fs::is_regular_file(fs::status(platform::fs_path(picture_path), error))) {
        return std::nullopt;
    }
    // Only the picture's own name is used, and only a plain one, so the copy lands directly in
    // the root folder.
    const std::string name = file_name_of(picture_path);
    const auto [stem, extension] = split_name(name);
    if (stem.empty() || !extension || extension->empty() || !is_plain_name(name)) {
        return std::nullopt;
    }
    std::string candidate = join_path(*root_folder, name);
    for (unsigned counter = 1; path_exists(candidate); ++counter) {
        candidate =
            join_path(*root_folder, stem + "_" + std::to_string(counter) + "." + *extension);
    }
    if (!copy_file(picture_path, candidate)) return std::nullopt;
    return candidate;
}

std::optional<std::string> hash_file(std::string_view path) {
    if (!platform::is_system_path(path)) return std::nullopt;
    std::ifstream in(platform::fs_path(path), std::ios::binary);
    if (!in) return std::nullopt;
    platform::Sha256 sha;
    std::string chunk(kHashChunk, '\0');
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
        if (!sha.update(chunk.data(), static_cast<std::size_t>(in.gcount()))) return std::nullopt;
    }
    if (in.bad()) return std::nullopt;
    const auto digest = sha.finish();
    if (!digest) return std::nullopt;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(digest->size() * 2);
    for (const unsigned char byte : *digest) {
        hex.push_back(kHex[byte >> 4]);
        hex.push_back(kHex[byte & 0x0F]);
    }
    return hex;
}

bool delete_file(std::string_view path) {
    if (!platform::is_system_path(path)) return false;
    const fs::path file = platform::fs_path(path);
    std::error_code error;
    const auto status = fs::symlink_status(file, error);
    // fs::remove would also take an empty folder.
    if (error || !fs::exists(status) || fs::is_directory(status)) return false;
    return fs::remove(file, error) && !error;
}

bool ntfs_name_less(std::string_view a, std::string_view b) {
    return name_less(platform::upper_case_units(a), a, platform::upper_case_units(b), b);
}

std::optional<std::vector<FolderEntry>> list_folder(std::string_view folder) {
    if (!platform::is_system_path(folder)) return std::nullopt;
    struct Listed {
        std::u16string folded;
        FolderEntry entry;
    };
    std::vector<Listed> listed;
    std::error_code error;
    fs::directory_iterator listing(platform::fs_path(folder), error);
    for (const fs::directory_iterator end; !error && listing != end; listing.increment(error)) {
        std::string name = platform::path_text(listing->path().filename());
        std::string path = join_path(folder, name);
        listed.push_back({platform::upper_case_units(name), {std::move(name), std::move(path)}});
    }
    if (error) return std::nullopt;
    std::sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
        return name_less(a.folded, a.entry.name, b.folded, b.entry.name);
    });
    std::vector<FolderEntry> entries;
    entries.reserve(listed.size());
    for (Listed& one : listed) entries.push_back(std::move(one.entry));
    return entries;
}

std::error_code remove_folder(std::string_view path) {
    const fs::path folder = platform::fs_path(path);
    std::error_code error = injected_fault(FileStep::Remove, folder);
    if (!error) fs::remove_all(folder, error);
    return error;
}

std::error_code injected_file_fault(FileStep step, std::string_view path) {
    return injected_fault(step, platform::fs_path(path));
}

ScopedFileFault::ScopedFileFault(FileFault fault)
    : fault_(std::move(fault)),
      previous_(installed_fault.exchange(&fault_, std::memory_order_acq_rel)) {}

ScopedFileFault::~ScopedFileFault() {
    installed_fault.store(previous_, std::memory_order_release);
}

}  // namespace nex
