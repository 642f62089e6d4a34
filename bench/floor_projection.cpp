/*
 * Counts the stars that land in the chart's field, using float arithmetic alone. Each star is
 * turned from right ascension and declination to the horizon, then to the direction of view, and
 * divided by its depth to give a position on the chart. The loop has no calls into the table and
 * no early exit, so many stars can be handled at once.
 */
#include "floor_projection.h"

#include <cmath>

namespace starchart::bench {

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
[[gnu::optimize("O3"), gnu::target_clones("avx2", "default")]]
#endif
std::int64_t
CountInFieldFloor(const FloatSky& sky, const ViewGeometry& g) {
    const auto f = [](double value) { return static_cast<float>(value); };
    // Sines are taken once in double and then rounded, leaving no trigonometry in the loop.
    const float sinOffset = f(std::sin(g.siderealOffset)), cosOffset = f(std::cos(g.siderealOffset));
    const float cosLatitude = f(g.cosLatitude), sinLatitude = f(g.sinLatitude);
    const float cosAzimuth = f(g.cosAzimuth), sinAzimuth = f(g.sinAzimuth);
    const float cosAltitude = f(g.cosAltitude), sinAltitude = f(g.sinAltitude);
    const float zoom = f(g.zoom), depthLimit = f(kDepthLimit);
    const float halfWidth = f(kFieldHalfWidth), halfHeight = f(kFieldHalfHeight);
    const float* __restrict sr = sky.sinRightAscension.data();
    const float* __restrict cr = sky.cosRightAscension.data();
    const float* __restrict sd = sky.sinDeclination.data();
    const float* __restrict cd = sky.cosDeclination.data();
    // The first row sets the count for all four, so they must be equally long, as FloatSkyOf makes
    // them.
    const std::size_t count = sky.sinRightAscension.size();
    std::int32_t inField = 0;
    for (std::size_t k = 0; k < count; ++k) {
        // The angle-sum formulas add the sidereal offset to the right ascension. For a right
        // ascension of 0 they give just sinOffset and cosOffset.
        const float sinH = sr[k] * cosOffset + cr[k] * sinOffset;
        const float cosH = cr[k] * cosOffset - sr[k] * sinOffset;
        const float a = sinH * cd[k], b = cosH * cd[k];
        const float north = sd[k] * cosLatitude - b * sinLatitude;
        const float up = b * cosLatitude + sd[k] * sinLatitude;
        const float left = -a * cosAzimuth + north * sinAzimuth;
        const float back = -north * cosAzimuth - a * sinAzimuth;
        const float top = up * cosAltitude + back * sinAltitude;
        const float depth = -back * cosAltitude + up * sinAltitude;
        // The division runs for every star, even at depth 0, where floats give infinity or NaN;
        // the depth test below decides whether the result counts.
        const float u = zoom * left / depth, v = zoom * top / depth;
        // Bitwise on 0 and 1 keeps the loop free of branches, so that it vectorises.
        inField += static_cast<int>(depth > depthLimit) & static_cast<int>(std::fabs(u) < halfWidth) &
                   static_cast<int>(std::fabs(v) < halfHeight);
    }
    return inField;
}

}  // namespace starchart::bench
