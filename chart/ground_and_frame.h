#pragma once

#include <cstdint>

#include "chart/view_geometry.h"
#include "machine/machine.h"

namespace starchart {

// A horizontal run (y1 = y2), then a vertical run (x1 = x2), ends included, in rising order;
// a single point is written twice and a slanted pair draws nothing. No clipping: callers
// pass points on the screen.
void DrawStraightLine(Machine& machine, std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2,
                      std::uint8_t colour);

// The dark grey horizon and ground below it, over the stars, then the green frame over all.
void DrawGroundAndFrame(Machine& machine, const ViewGeometry& geometry);

}  // namespace starchart
