#pragma once

#include <cstddef>
#include <vector>

#include "chart/direct_projection.h"
#include "chart/view_geometry.h"
#include "machine/machine.h"
#include "overlays/overlay_drawing.h"
#include "overlays/sky_points.h"
#include "sky/deep_sky.h"

namespace starchart {

// The colour of each kind: of the palette's colours, those no star is drawn in.
std::uint8_t DeepSkyColour(DeepSkyKind kind);

// An object as the chart shows it: which, where, and the box its symbol covers.
struct DrawnDeepSkyObject {
    std::size_t index = 0;  // in the table
    int x = 0, y = 0;       // truncated screen position
    PixelBox box;
};

// Where the chart's sky has each object: its apparent place moved by the difference between
// the chart's sidereal time and the true one, trueSiderealTime, so that it stands at its true
// altitude and azimuth.
std::vector<SkyDirection> DeepSkyDirections(const ViewGeometry& geometry, const std::vector<ApparentPlace>& places,
                                            double trueSiderealTime);

// Draws the objects whose place is in the field and above the horizon, each by the symbol of
// its kind, at its size where that is larger than the symbol, clipped to the sky; places are
// the objects' apparent places of the chart's instant, trueSiderealTime the true local
// sidereal time then. Returns those drawn, in table order.
std::vector<DrawnDeepSkyObject> DrawDeepSkyObjects(Machine& machine, const ViewGeometry& geometry,
                                                   const DirectProjection& projection,
                                                   const std::vector<DeepSkyObject>& objects,
                                                   const std::vector<ApparentPlace>& places, double trueSiderealTime);

}  // namespace starchart
