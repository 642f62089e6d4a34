/*
 * Marks the telescope's reticle onto a finished picture, computing its shape in page pixels and
 * scaling each axis to the picture's size. A layer without a reticle leaves the picture untouched.
 */
#include "machine/screen_layer.h"

#include <cmath>
#include <numbers>

#include "machine/machine.h"

namespace starchart {

namespace {

// A ring six page pixels across the middle with four ticks out to ten, whatever the
// picture's size.
void DrawReticle(IndexedPicture& picture, const PagePoint& point) {
    const double sx = picture.width / static_cast<double>(kScreenWidth);
    const double sy = picture.height / static_cast<double>(kScreenHeight);
    const double cx = (point.x + 0.5) * sx, cy = (point.y + 0.5) * sy;
    constexpr double kRing = 6.0, kTickEnd = 10.0;
    auto put = [&](double x, double y) {
        // Floor rather than a plain cast: -0.5 must become -1 and be clipped, not land in column
        // 0.
        const int px = static_cast<int>(std::floor(x)), py = static_cast<int>(std::floor(y));
        if (px >= 0 && py >= 0 && px < picture.width && py < picture.height) picture.at(px, py) = kReticleColour;
    };
    // About two points for each pixel of the circumference at the larger scale, so that the ring
    // closes: 75 + 16 = 91 on the 320x200 page.
    const int steps = static_cast<int>(4 * std::numbers::pi * kRing * std::max(sx, sy)) + 16;
    for (int i = 0; i < steps; ++i) {
        const double angle = 2 * std::numbers::pi * i / steps;
        put(cx + std::cos(angle) * kRing * sx, cy + std::sin(angle) * kRing * sy);
    }
    for (double t = kRing; t <= kTickEnd; t += 0.25) {
        put(cx + t * sx, cy);
        put(cx - t * sx, cy);
        put(cx, cy + t * sy);
        put(cx, cy - t * sy);
    }
}

}  // namespace

void DrawScreenLayer(const ScreenLayer& layer, IndexedPicture& picture) {
    if (layer.reticle) DrawReticle(picture, *layer.reticle);
}

}  // namespace starchart
