/*
 * Maps 1-based text positions to the 0-based offsets of string_view, and caps joined texts at a
 * fixed length.
 */
#include "text/text_rules.h"

#include <algorithm>

namespace starchart {

namespace {
constexpr std::size_t kLongestText = 255;
}  // namespace

std::string_view Substring(std::string_view text, int position, int count) {
    if (position < 1) position = 1;
    if (count <= 0 || static_cast<std::size_t>(position) > text.size()) return {};
    // The result points into the storage of text, which must outlive it. A count past the end
    // stops there: position 4, count 10 in "ALPCMA" gives "CMA".
    return text.substr(static_cast<std::size_t>(position) - 1, static_cast<std::size_t>(count));
}

int Position(char c, std::string_view text) {
    const std::size_t found = text.find(c);
    return found == std::string_view::npos ? 0 : static_cast<int>(found) + 1;
}

std::string Join(std::string_view a, std::string_view b) {
    std::string joined(a.substr(0, kLongestText));
    joined.append(b.substr(0, kLongestText - joined.size()));
    return joined;
}

}  // namespace starchart
