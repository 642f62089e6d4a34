#include "text/quoted_bytes.h"

#include <cstdint>

namespace starchart {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void AppendEscaped(std::string& shown, unsigned char byte) {
    shown += "\\x";
    shown += kHex[byte >> 4];
    shown += kHex[byte & 0x0F];
}

// The length of the valid UTF-8 sequence of a character from 80h on that starts text, with
// the character; 0 when text starts with none (a stray byte, a cut, an overlong form, a
// surrogate).
std::size_t CharacterAt(std::string_view text, char32_t& character) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, least = 0x80, character = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, least = 0x800, character = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, least = 0x10000, character = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[k]);
        if ((next & 0xC0) != 0x80) return 0;
        character = (character << 6) | (next & 0x3F);
    }
    if (character < least || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF)) return 0;
    return length;
}

// The characters from 80h on that a terminal takes as something other than a letter to show.
bool ActsOnTheTerminal(char32_t c) {
    return (c >= 0x80 && c <= 0x9F) ||      // C1 controls: CSI, OSC, ...
           c == 0x2028 || c == 0x2029 ||    // line and paragraph separators
           c == 0x200E || c == 0x200F ||    // left-to-right and right-to-left marks
           (c >= 0x202A && c <= 0x202E) ||  // embeddings and overrides
           (c >= 0x2066 && c <= 0x2069) ||  // isolates
           c == 0xFEFF;                     // the byte order mark
}

std::string Shown(std::string_view text, bool backslashToo) {
    std::string shown;
    shown.reserve(text.size());
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text[0]);
        if (byte < 0x80) {
            if (byte < 0x20 || byte == 0x7F || (backslashToo && byte == '\\')) {
                AppendEscaped(shown, byte);
            } else {
                shown += text[0];
            }
            text.remove_prefix(1);
            continue;
        }
        char32_t character = 0;
        const std::size_t length = CharacterAt(text, character);
        if (length == 0 || ActsOnTheTerminal(character)) {
            for (std::size_t k = 0; k < (length == 0 ? 1 : length); ++k) {
                AppendEscaped(shown, static_cast<unsigned char>(text[k]));
            }
            text.remove_prefix(length == 0 ? 1 : length);
            continue;
        }
        shown.append(text.substr(0, length));
        text.remove_prefix(length);
    }
    return shown;
}

}  // namespace

std::string ShownOnTerminal(std::string_view text) { return Shown(text, false); }

std::string QuotedValue(std::string_view value) { return "'" + Shown(value, true) + "'"; }

}  // namespace starchart
