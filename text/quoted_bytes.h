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

// A message as it may reach a terminal: printable ASCII and the printable characters of valid
// UTF-8 as they are; every other byte as \xNN: the controls (C0, DEL and C1, a line end
// too), the marks that turn a line's direction or end it, and bytes that are no UTF-8. So no
// text from an option, a file name or the environment can move the cursor, set the
// terminal's title or start a line of its own, and a place's own name still shows as typed.
std::string ShownOnTerminal(std::string_view text);

// A value named in a message, in single quotes, as ShownOnTerminal shows it, and the
// backslash as \x5C too, so that a value's own "\x1B" is not taken for an escaped byte.
std::string QuotedValue(std::string_view value);

}  // namespace starchart
