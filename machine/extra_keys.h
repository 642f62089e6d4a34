#pragma once

#include <cstdint>
#include <string_view>

namespace starchart {

// The extended keys that the chart view takes to look around and to step the clock. Each
// is a code the program as it always was cannot act on there: a scan code that view ignores
// (it judges a scan code like a typed letter, and none of these is C, c, M or m), or one
// above 84h, which the basic keyboard read drops; so with none of them pressed, nothing
// changes.
struct ExtraKey {
    std::uint8_t scanCode;
    std::string_view name;
};

inline constexpr ExtraKey kChartViewExtraKeys[] = {
    {0x73, "Ctrl+Left"}, {0x74, "Ctrl+Right"}, {0x8D, "Ctrl+Up"},  {0x91, "Ctrl+Down"},
    {0x84, "Ctrl+PgUp"}, {0x76, "Ctrl+PgDn"},  {0x75, "Ctrl+End"}, {0x77, "Ctrl+Home"},
};

// The basic keyboard read drops every extended code above this one.
inline constexpr std::uint8_t kHighestBasicScanCode = 0x84;

// Whether an extended code above 84h is an extra key: the keyboard then hands it to the
// machine's extras, which only the chart view reads, instead of dropping it.
constexpr bool IsExtraKeyAboveBasicRead(std::uint8_t scanCode) {
    if (scanCode <= kHighestBasicScanCode) return false;
    for (const ExtraKey& key : kChartViewExtraKeys) {
        if (key.scanCode == scanCode) return true;
    }
    return false;
}

}  // namespace starchart
