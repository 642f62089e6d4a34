#pragma once

#include <vector>

#include "chart/direct_projection.h"
#include "machine/machine.h"
#include "overlays/overlay_drawing.h"

namespace starchart {

inline constexpr std::uint8_t kCompassColour = 14;       // yellow
inline constexpr std::uint8_t kAltitudeMarkColour = 10;  // light green, on the green frame

// From this zoom down (fields of 37 degrees and wider) the points between the cardinal
// ones are marked too.
inline constexpr double kWideFieldZoom = 0.5;

// N, E, S and W (and NE, SE, SW, NW at wide fields) where their azimuths cross the horizon
// line, each letter under its point on the ground (above it when the ground is too low for
// it); returns the letters' boxes.
std::vector<PixelBox> DrawCompassPoints(Machine& machine, const ViewGeometry& geometry,
                                        const DirectProjection& projection);

// A mark on the frame's inner side, left and right, at each row where the chart's
// altitude passes a multiple of 10 degrees above the horizon; longer at 30 and 60.
void DrawAltitudeMarks(Machine& machine, const ViewGeometry& geometry);

}  // namespace starchart
