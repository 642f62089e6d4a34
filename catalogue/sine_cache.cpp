#include "catalogue/sine_cache.h"

#include <bit>
#include <cmath>

namespace starchart {

SineCache::SineCosine SineCache::of(Entries& entries, double angle, double place) {
    // The place only says where to look, the angle itself is compared whole. Rounded, since
    // a catalogue's angle lands a hair either side of its whole number of units; one outside
    // every place (or not a number) takes place 0.
    constexpr double kLastPlace = static_cast<double>(kSize - 1);
    const std::size_t index = place > -0.5 && place < kLastPlace + 0.5 ? static_cast<std::size_t>(place + 0.5) : 0;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(angle);
    Entry& entry = entries[index];
    if (entry.angle != bits) entry = {bits, {std::sin(angle), std::cos(angle)}};
    return entry.values;
}

}  // namespace starchart
