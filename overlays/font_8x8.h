#pragma once

#include <array>
#include <cstdint>

namespace starchart {

// One character cell of 8x8 pixels, a byte a row from the top, the leftmost pixel the
// highest bit.
using Glyph8x8 = std::array<std::uint8_t, 8>;

// The printable ASCII characters, " " to "~".
inline constexpr int kFont8x8Count = 0x7F - 0x20;
extern const std::array<Glyph8x8, kFont8x8Count> kFont8x8;

// The glyph of a character; "?" for one outside printable ASCII.
inline const Glyph8x8& GlyphFor(char c) {
    const auto code = static_cast<unsigned char>(c);
    return kFont8x8[code >= 0x20 && code < 0x7F ? code - 0x20 : '?' - 0x20];
}

}  // namespace starchart
