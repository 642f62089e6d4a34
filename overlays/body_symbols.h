#pragma once

#include <vector>

#include "chart/chart_hook.h"
#include "chart/direct_projection.h"
#include "machine/machine.h"
#include "overlays/overlay_drawing.h"
#include "sky/solar_system.h"

namespace starchart {

// A body as the chart shows it: where, and the box its symbol covers.
struct DrawnBody {
    Body body = Body::Sun;
    int x = 0, y = 0;  // truncated screen position
    PixelBox box;
};

// The colour a body is drawn in.
std::uint8_t BodyColour(Body body);

// Draws the bodies inside the field (the planets, then the Sun, then the Moon over it) and
// returns those drawn, in that order.
std::vector<DrawnBody> DrawBodies(Machine& machine, const ViewGeometry& geometry, const DirectProjection& projection,
                                  const SolarSystemView& view);

}  // namespace starchart
