/*
 * Converts between code page 437 bytes, Unicode code points and UTF-8 text. Two tables are built
 * at compile time: one indexed by byte for showing characters, one sorted by code point for
 * looking up typed ones. Both take the bytes 80h-FFh from kUpperHalf, so a change there reaches
 * both directions. Typed text is decoded from UTF-8 one code point at a time, and each goes
 * through UnicodeToCodePage437. The directions are not inverse: the pictures of the control bytes
 * and the house of 7Fh have no way back to a byte.
 */
#include "machine/code_page_437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace starchart {

namespace {

// The pictures the PC shows for the control bytes 00h-1Fh (00h shows a blank).
constexpr std::array<char32_t, 0x20> kControlPictures{{
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00h
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08h
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10h
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18h
}};

// The bytes 80h-FFh.
constexpr std::array<char32_t, 0x80> kUpperHalf{{
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80h
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88h
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90h
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98h
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0h
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8h
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0h
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8h
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0h
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8h
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0h
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8h
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0h
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8h
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0h
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8h
}};

// Printable ASCII shows as itself and 7Fh as a house.
constexpr std::array<char32_t, 256> UnicodeOfEveryByte() {
    std::array<char32_t, 256> table{};
    for (int byte = 0; byte < 0x20; ++byte) table[byte] = kControlPictures[byte];
    for (int byte = 0x20; byte < 0x7F; ++byte) table[byte] = static_cast<char32_t>(byte);
    table[0x7F] = 0x2302;
    // The counter is an int because an 8-bit one could never exceed FFh and the loop would not
    // end.
    for (int byte = 0x80; byte <= 0xFF; ++byte) table[byte] = kUpperHalf[byte - 0x80];
    return table;
}
constexpr auto kUnicodeOf = UnicodeOfEveryByte();

// The bytes 80h-FFh sorted by their code points, for looking up typed characters.
constexpr std::array<std::pair<char32_t, std::uint8_t>, 128> SortedUpperHalf() {
    std::array<std::pair<char32_t, std::uint8_t>, 128> table{};
    // The code point comes first in the pair, since pairs compare by their first member before the
    // second.
    for (int i = 0; i < 0x80; ++i) table[i] = {kUpperHalf[i], static_cast<std::uint8_t>(0x80 + i)};
    std::sort(table.begin(), table.end());
    return table;
}
constexpr auto kUpperHalfByCodePoint = SortedUpperHalf();

}  // namespace

char32_t CodePage437ToUnicode(std::uint8_t character) { return kUnicodeOf[character]; }

std::optional<std::uint8_t> UnicodeToCodePage437(char32_t codePoint) {
    // Control characters and 7Fh go on to the search and find nothing there, as the lowest code
    // point in the table is 00A0h.
    if (codePoint >= 0x20 && codePoint < 0x7F) return static_cast<std::uint8_t>(codePoint);
    // Byte 0 sorts below every stored byte, so the search lands on the entry of codePoint itself
    // when there is one: 00E9h finds {00E9h, 82h} and gives 82h.
    auto found = std::lower_bound(kUpperHalfByCodePoint.begin(), kUpperHalfByCodePoint.end(),
                                  std::pair<char32_t, std::uint8_t>{codePoint, 0});
    // A code point the table lacks lands on the next higher entry or on the end, so the end is
    // tested before found is read.
    if (found == kUpperHalfByCodePoint.end() || found->first != codePoint) return std::nullopt;
    return found->second;
}

void AppendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        // For example 2592h becomes E2h 96h 92h: the top 4 bits, then two groups of 6.
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

std::string TextToCodePage437(const char* utf8) {
    std::string out;
    // Read as unsigned, since where char is signed the bytes from 80h up would be negative and
    // miss the range tests below.
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p != 0) {
        char32_t codePoint = *p;
        int continuation = 0;
        // The tests run from the highest lead byte down because each checks only a lower bound;
        // the mask strips the length marker.
        if (codePoint >= 0xF0) {
            codePoint &= 0x07;
            continuation = 3;
        } else if (codePoint >= 0xE0) {
            codePoint &= 0x0F;
            continuation = 2;
        } else if (codePoint >= 0xC0) {
            codePoint &= 0x1F;
            continuation = 1;
        } else if (codePoint >= 0x80) {
            ++p;  // a stray continuation byte: skip it
            continue;
        }
        ++p;
        // C3h A9h gives (3 << 6) | 29h = E9h. The terminating zero is no continuation byte, so a
        // sequence cut short by the end of the text stops here.
        for (; continuation > 0 && (*p & 0xC0) == 0x80; --continuation, ++p) codePoint = (codePoint << 6) | (*p & 0x3F);
        // An incomplete sequence yields nothing; p already stands on the byte that broke it, which
        // is then decoded afresh.
        if (continuation != 0) continue;
        if (const auto character = UnicodeToCodePage437(codePoint)) out.push_back(static_cast<char>(*character));
    }
    return out;
}

}  // namespace starchart
