#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace starchart {

struct Rgb {
    std::uint8_t red, green, blue;
};

// The standard 16-colour RGBI palette of the PC colour adapters (6 is brown, not dark yellow).
inline constexpr std::array<Rgb, 16> kPalette{{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// Each colour's place among the sixteen by brightness (Rec. 709 luma of the colours above),
// darkest 0: black, blue, red, magenta, dark grey, brown, light blue, light red, green, light
// magenta, cyan, light grey, light green, light cyan, yellow, white.
inline constexpr std::array<std::uint8_t, 16> kBrightnessRank{0, 1, 8, 10, 2, 3, 5, 11, 4, 6, 12, 13, 7, 9, 14, 15};

// Night vision: every colour a red, no green or blue at all, brighter as the colour is
// brighter, each apart from the others (black stays black, the rest from 40 to 255).
constexpr std::array<Rgb, 16> NightPalette() {
    std::array<Rgb, 16> reds{};
    for (std::size_t i = 0; i < reds.size(); ++i) {
        const int rank = kBrightnessRank[i];
        reds[i] = {static_cast<std::uint8_t>(rank == 0 ? 0 : 40 + (215 * (rank - 1) + 7) / 14), 0, 0};
    }
    return reds;
}
inline constexpr std::array<Rgb, 16> kNightPalette = NightPalette();

// The colours a host shows: the palette, or its reds with night vision on.
inline constexpr const std::array<Rgb, 16>& DisplayPalette(bool nightVision) {
    return nightVision ? kNightPalette : kPalette;
}

}  // namespace starchart
