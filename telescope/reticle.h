#pragma once

#include <optional>

#include "chart/view_geometry.h"
#include "machine/indexed_picture.h"
#include "setup/setup_fields.h"
#include "telescope/apparent_place.h"

namespace starchart {

// Where a place of date stands on a chart, in page pixels (fractional), when it is in the
// chart's sky: placed as the bodies are, its right ascension moved by the difference between
// the true and the chart's sidereal time.
struct ReticlePoint {
    double x = 0;
    double y = 0;
};
std::optional<ReticlePoint> ReticleOnChart(const ViewGeometry& geometry, const ObserverValues& values,
                                           const PlaceOfDate& place);

// The telescope's colour: light magenta, which no star and no overlay is drawn in.
inline constexpr std::uint8_t kReticleColour = 13;

// Draws the reticle, a ring with four ticks, over a picture that shows the whole graphics
// page at any size (the page itself, the window's picture, a scaled chart picture): it is the
// host's layer over the picture, never part of the page.
void DrawReticle(IndexedPicture& picture, const ReticlePoint& point);

}  // namespace starchart
