#pragma once

#include <string>
#include <string_view>

namespace starchart {

// A text for a message, in single quotes: printable ASCII as it is, any other byte and the
// backslash as \xNN, so that what a file or an input held shows unmistakably.
inline std::string QuotedBytes(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string shown = "'";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            shown += c;
        } else {
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0x0F];
        }
    }
    return shown + "'";
}

}  // namespace starchart
