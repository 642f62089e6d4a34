#pragma once

#include <string_view>
#include <vector>

namespace starchart {

// The parts of text between separators, empty ones included: "a\t\tb" is "a", "", "b".
inline std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const auto at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

}  // namespace starchart
