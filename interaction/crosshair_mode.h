#pragma once

#include <cstdint>

#include <vector>

#include "catalogue/star_table.h"
#include "chart/chart_hook.h"
#include "chart/plotted_table.h"
#include "interaction/crosshair.h"
#include "machine/machine.h"

namespace starchart {

// Lets the user steer the cross over the chart (the mouse, or the arrow keys without one)
// and select with a left click or "S"; names the nearest plotted star on the text screen,
// waits for a left click or "P", and brings the chart back exactly as it was.
// drawnX, drawnY must differ from the centre on entry so that the first pass draws the cross.
// Objects drawn by overlays, when given, are named too when one is nearer than every star.
void RunCrosshairMode(Machine& machine, CrosshairState& state, std::uint8_t mousePresent, const StarTable& stars,
                      const PlottedTable& plotted, const std::vector<PlottedObject>* objects = nullptr);

}  // namespace starchart
