/*
 * Turns a place of date into a page pixel on a chart, or nothing when it falls outside. The
 * setup's instant gives the observer's true sidereal time, which shifts the right ascension to the
 * chart's; the direction is then projected and held against the sky area.
 */
#include "telescope/reticle.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

#include "chart/direct_projection.h"
#include "overlays/body_symbols.h"
#include "overlays/overlay_drawing.h"
#include "overlays/sky_points.h"
#include "sky/sky_instant.h"

namespace starchart {

std::optional<PagePoint> ReticleOnChart(const ViewGeometry& geometry, const ObserverValues& values,
                                        const PlaceOfDate& place) {
    const SkyInstant instant = InstantOfSetup(values);
    // The observer's longitude counts westward on the chart, eastward for the sky.
    const double trueSiderealTime = eraAnp(eraGst06a(instant.utc1, instant.utc2, instant.tt1, instant.tt2) -
                                           geometry.longitudeRad);
    // Hours become degrees by 15, then radians: 6 hours give π/2.
    const SkyDirection direction{ChartRightAscensionOf(place.rightAscensionHours * 15.0 * ERFA_DD2R, geometry,
                                                       trueSiderealTime),
                                 place.declinationDegrees * ERFA_DD2R};
    const ScreenPosition position = PlaceOnChart(DirectProjection(geometry), direction);
    if (!position.inField) return std::nullopt;
    const PixelBox sky = SkyArea(geometry);
    // Being in the field is not enough: the pixel must lie in the sky's box, edges included.
    if (position.x < sky.left || position.x > sky.right || position.y < sky.top || position.y > sky.bottom)
        return std::nullopt;
    return PagePoint{position.x, position.y};
}

}  // namespace starchart
