#pragma once

#include <optional>

#include "chart/view_geometry.h"
#include "machine/screen_layer.h"
#include "setup/setup_fields.h"
#include "telescope/apparent_place.h"

namespace starchart {

// Where a place of date stands on a chart, in page pixels, when it is in the chart's sky:
// placed as the bodies are, its right ascension moved by the difference between the true and
// the chart's sidereal time.
std::optional<PagePoint> ReticleOnChart(const ViewGeometry& geometry, const ObserverValues& values,
                                        const PlaceOfDate& place);

}  // namespace starchart
