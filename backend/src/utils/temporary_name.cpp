/*
 * Names, creates and later finds the temporary files that stand beside a target. temporary_beside
 * builds a name from temporary_prefix, a tag and a suffix, and hold_temporary_beside creates the
 * file under it. abandoned_temporaries recognises such files by the same prefix and suffix, so a
 * change to the name's shape must reach both sides.
 */
#include "utils/temporary_name.h"

#include <atomic>
#include <random>
#include <utility>

#include "platform/platform.h"

namespace nex {

std::string temporary_prefix(const std::filesystem::path& target) {
    return "." + platform::path_text(target.filename()) + ".";
}

std::filesystem::path temporary_beside(const std::filesystem::path& target,
                                       std::string_view suffix) {
    static std::atomic<unsigned> counter{0};
    // Each thread has its own generator, so drawing needs no lock; the shared counter keeps tags
    // apart even when two threads draw the same number.
    thread_local std::mt19937_64 random{std::random_device{}()};
    const auto tag = std::to_string(random()) + "-" + std::to_string(counter.fetch_add(1));
    std::filesystem::path temporary = target;
    temporary.replace_filename(temporary_prefix(target) + tag + std::string(suffix));
    return temporary;
}

std::optional<HeldTemporary> hold_temporary_beside(const std::filesystem::path& target,
                                                   std::string_view suffix,
                                                   std::error_code& error) {
    // A name can be taken: a killed one's leftover, or a forked process that drew the same one.
    for (int attempt = 0; attempt < 9; ++attempt) {
        std::filesystem::path path = temporary_beside(target, suffix);
        platform::HeldFile held = platform::HeldFile::create(path, error);
        if (!error) return HeldTemporary{std::move(path), std::move(held)};
        // Only a taken name is worth another draw; other errors end the loop, and the last one
        // stays in `error` for the caller.
        if (error != std::errc::file_exists) break;
    }
    return std::nullopt;
}

std::vector<std::filesystem::path> abandoned_temporaries(const std::filesystem::path& folder,
                                                         std::string_view prefix,
                                                         std::string_view suffix) {
    std::vector<std::filesystem::path> abandoned;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = platform::path_text(it->path().filename());
        // The strict size test demands a tag of at least one character and stops prefix and suffix
        // from overlapping. The check on the file itself runs last, for matching names only.
        if (name.size() > prefix.size() + suffix.size() && name.starts_with(prefix) &&
            name.ends_with(suffix) && platform::is_abandoned(it->path())) {
            abandoned.push_back(it->path());
        }
    }
    return abandoned;
}

}  // namespace nex
