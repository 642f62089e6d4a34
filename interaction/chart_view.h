#pragma once

#include <cstdint>

#include "catalogue/star_table.h"
#include "chart/plotted_table.h"
#include "interaction/crosshair.h"
#include "machine/machine.h"

namespace starchart {

// Waits on a freshly drawn chart: "C", "c" or a left click start crosshair mode, "M" or "m"
// return (to the menu). Puts the cross's centre at (160, 100) first.
void RunChartView(Machine& machine, CrosshairState& state, std::uint8_t mousePresent,
                  const StarTable& stars, const PlottedTable& plotted);

}  // namespace starchart
