#pragma once

// A sky of stars spread evenly over the sphere, in an order unrelated to position (as in a
// catalogue sorted by brightness), with magnitudes as the real sky has them: each magnitude
// holds about three times as many stars as the one before. bench/numpy_projection.py makes
// the same sky, star for star.

#include <cmath>
#include <cstdint>

#include "catalogue/star_table.h"

namespace starchart::bench {

inline double Fraction(double value) { return value - std::floor(value); }

inline StarTable UniformSky(std::int64_t count) {
    constexpr double kGoldenFraction = 0.6180339887498949;
    constexpr std::int64_t kStride = 40503;  // shares no factor with counts of 2^a 5^b stars
    StarTable table;
    table.reserve(static_cast<std::size_t>(count));
    for (std::int64_t k = 0; k < count; ++k) {
        const std::int64_t place = (k * kStride) % count;  // where on the sphere star k stands
        StarRecord star;
        star.code = "ALPORI";
        star.rightAscension = Fraction(static_cast<double>(place) * kGoldenFraction) * 2 * M_PI;
        star.declination = std::asin(1 - (2.0 * static_cast<double>(place) + 1) / static_cast<double>(count));
        const double brightness = Fraction(static_cast<double>(k + 1) * 1.4142135623730951);
        star.magnitude = 8 + 2 * std::log10(brightness > 1e-12 ? brightness : 1e-12);
        star.colourIndex = -0.3 + 2 * Fraction(static_cast<double>(k) * 1.7320508075688772);
        table.add(star);
    }
    return table;
}

}  // namespace starchart::bench
