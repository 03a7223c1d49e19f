#include "shell/answer_parts.h"

#include <algorithm>

namespace nex::shell {
namespace {

bool continues_character(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

/// Where each part starts, then the end: parts of at most `size` bytes, never cut inside a UTF-8
/// character (each part is turned into page text on its own).
std::vector<std::size_t> part_cuts(const std::string& text, std::size_t size) {
    std::vector<std::size_t> cuts{0};
    while (text.size() - cuts.back() > size) {
        std::size_t cut = cuts.back() + size;
        // A character is at most four bytes: past three continuation bytes it is not UTF-8 anyway.
        for (int back = 0; back < 3 && continues_character(text[cut]); ++back) --cut;
        cuts.push_back(cut);
    }
    cuts.push_back(text.size());
    return cuts;
}

}  // namespace

std::size_t AnswerParts::first_part(std::string_view window, const Json& instance, const Json& id,
                                    Json& value) {
    if (!value.is_string() || value.get_ref<const std::string&>().size() <= part_bytes_) return 1;
    Held held{std::string(window), instance, id, std::move(value.get_ref<std::string&>()), {}};
    held.cuts = part_cuts(held.text, part_bytes_);
    value = held.text.substr(0, held.cuts[1]);
    const std::size_t parts = held.cuts.size() - 1;
    if (held_.size() >= kMaxHeld) held_.pop_front();
    held_.push_back(std::move(held));
    return parts;
}

std::optional<std::string> AnswerParts::part(std::string_view window, const Json& instance,
                                             const Json& of, std::size_t at) {
    const auto found = std::find_if(held_.begin(), held_.end(), [&](const Held& held) {
        return held.window == window && held.instance == instance && held.id == of;
    });
    if (found == held_.end() || at == 0 || at + 1 >= found->cuts.size()) return std::nullopt;
    std::string text = found->text.substr(found->cuts[at], found->cuts[at + 1] - found->cuts[at]);
    if (at + 2 == found->cuts.size()) held_.erase(found);
    return text;
}

void AnswerParts::forget(std::string_view window) {
    std::erase_if(held_, [window](const Held& held) { return held.window == window; });
}

}  // namespace nex::shell
