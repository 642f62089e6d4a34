#pragma once

#include <vector>

#include "chart/direct_projection.h"
#include "machine/machine.h"
#include "overlays/constellation_figures.h"

namespace starchart {

inline constexpr std::uint8_t kFigureLineColour = 1;  // dark blue, under the stars

// Each line as the great circle between its ends, drawn where it crosses the field; the
// ground drawn later hides what lies below the horizon, as it hides the stars.
void DrawFigureLines(Machine& machine, const ViewGeometry& geometry, const DirectProjection& projection,
                     const std::vector<PlacedLine>& lines);

}  // namespace starchart
