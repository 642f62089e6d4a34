#include "telescope/reticle.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>
#include <numbers>

#include "chart/projection.h"
#include "overlays/body_symbols.h"
#include "overlays/overlay_drawing.h"
#include "overlays/sky_points.h"
#include "sky/sky_instant.h"

namespace starchart {

std::optional<ReticlePoint> ReticleOnChart(const ViewGeometry& geometry, const ObserverValues& values,
                                           const PlaceOfDate& place) {
    const SkyInstant instant = InstantOfSetup(values);
    // The observer's longitude counts westward on the chart, eastward for the sky.
    const double trueSiderealTime = eraAnp(eraGst06a(instant.utc1, instant.utc2, instant.tt1, instant.tt2) -
                                           geometry.longitudeRad);
    const SkyDirection direction{ChartRightAscensionOf(place.rightAscensionHours * 15.0 * ERFA_DD2R, geometry,
                                                       trueSiderealTime),
                                 place.declinationDegrees * ERFA_DD2R};
    const ScreenPosition position = PlaceOnChart(StarProjection(geometry), direction);
    if (!position.inField) return std::nullopt;
    const PixelBox sky = SkyArea(geometry);
    if (position.x < sky.left || position.x > sky.right || position.y < sky.top || position.y > sky.bottom)
        return std::nullopt;
    return ReticlePoint{position.x, position.y};
}

void DrawReticle(IndexedPicture& picture, const ReticlePoint& point) {
    const double sx = picture.width / static_cast<double>(kScreenWidth);
    const double sy = picture.height / static_cast<double>(kScreenHeight);
    const double cx = (point.x + 0.5) * sx, cy = (point.y + 0.5) * sy;
    // Six page pixels across the ring, ticks out to ten, whatever the picture's size.
    const double ring = 6.0, tickEnd = 10.0;
    auto put = [&](double x, double y) {
        const int px = static_cast<int>(std::floor(x)), py = static_cast<int>(std::floor(y));
        if (px >= 0 && py >= 0 && px < picture.width && py < picture.height) picture.at(px, py) = kReticleColour;
    };
    const double radius = ring * sx;
    const int steps = static_cast<int>(4 * std::numbers::pi * radius) + 16;
    for (int i = 0; i < steps; ++i) {
        const double angle = 2 * std::numbers::pi * i / steps;
        put(cx + std::cos(angle) * ring * sx, cy + std::sin(angle) * ring * sy);
    }
    for (double t = ring; t <= tickEnd; t += 0.25) {
        put(cx + t * sx, cy);
        put(cx - t * sx, cy);
        put(cx, cy + t * sy);
        put(cx, cy - t * sy);
    }
}

}  // namespace starchart
