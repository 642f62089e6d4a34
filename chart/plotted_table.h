#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace starchart {

// A star drawn on the current chart.
struct PlottedStar {
    std::int32_t starIndex = 0;  // slot in StarTable
    std::int16_t x = 0;          // truncated screen column, 0 to 318
    std::int16_t y = 0;          // truncated screen row, 0 to 198
};

// The first 400 stars drawn on the current chart, in StarTable order; plottedCount counts
// every star drawn and may pass 400. Entries above the count keep what an earlier chart left.
struct PlottedTable {
    static constexpr std::int32_t kCapacity = 400;
    std::array<PlottedStar, kCapacity> entries{};  // entries[0] is entry 1
    std::int32_t plottedCount = 0;

    std::int32_t recordedCount() const { return std::min(plottedCount, kCapacity); }
    const PlottedStar& entry(std::int32_t k) const { return entries[k - 1]; }  // 1-based
};

}  // namespace starchart
