#include "catalogue/sine_cache.h"

#include <bit>
#include <cmath>

namespace starchart {

SineCache::SineCosine SineCache::of(double angle) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(angle);
    Entry& entry = entries_[(bits * 0x9E3779B97F4A7C15u) >> (64 - kBits)];
    if (entry.angle != bits) entry = {bits, {std::sin(angle), std::cos(angle)}};
    return entry.values;
}

}  // namespace starchart
