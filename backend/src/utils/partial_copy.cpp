#include "utils/partial_copy.h"

#include <string>
#include <string_view>
#include <utility>

#include "platform/platform.h"
#include "utils/file_removal.h"

namespace nex {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kOwnerSuffix = ".partial.owner";
constexpr std::string_view kOwner = ".owner";

// The folder that the owner file `owner` stands for: its name without ".owner".
fs::path owned_folder(const fs::path& owner) {
    const std::string name = platform::path_text(owner.filename());
    fs::path folder = owner;
    folder.replace_filename(platform::fs_path(name.substr(0, name.size() - kOwner.size())));
    return folder;
}

}  // namespace

void remove_abandoned_partial_copies(const fs::path& folder) {
    for (const fs::path& owner : abandoned_temporaries(folder, ".", kOwnerSuffix)) {
        // The folder before its owner file, which alone tells that it was abandoned.
        if (!remove_folder(platform::path_text(owned_folder(owner)))) {
            std::error_code ignored;
            fs::remove(owner, ignored);
        }
    }
}

std::optional<PartialCopy> PartialCopy::beside(const fs::path& destination,
                                               std::error_code& error) {
    std::error_code ignored;  // a missing parent then shows as the owner file's failure
    fs::create_directories(destination.parent_path(), ignored);
    remove_abandoned_partial_copies(destination.parent_path());
    auto owner = hold_temporary_beside(destination, kOwnerSuffix, error);
    if (!owner) return std::nullopt;
    fs::path folder = owned_folder(owner->path);
    return PartialCopy(std::move(folder), std::move(*owner));
}

PartialCopy::~PartialCopy() {
    if (owner_.path.empty()) return;  // moved from
    remove_folder(platform::path_text(folder_));
    std::error_code ignored;
    fs::remove(owner_.path, ignored);
}

}  // namespace nex
