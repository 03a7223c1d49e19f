#include "utils/temporary_name.h"

#include <atomic>
#include <random>

#include "platform/platform.h"

namespace nex {

std::string temporary_prefix(const std::filesystem::path& target) {
    return "." + platform::path_text(target.filename()) + ".";
}

std::filesystem::path temporary_beside(const std::filesystem::path& target,
                                       std::string_view suffix) {
    static std::atomic<unsigned> counter{0};
    thread_local std::mt19937_64 random{std::random_device{}()};
    const auto tag = std::to_string(random()) + "-" + std::to_string(counter.fetch_add(1));
    std::filesystem::path temporary = target;
    temporary.replace_filename(temporary_prefix(target) + tag + std::string(suffix));
    return temporary;
}

}  // namespace nex
