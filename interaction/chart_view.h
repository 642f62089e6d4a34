#pragma once

#include <cstdint>

#include <vector>

#include "catalogue/star_table.h"
#include "chart/chart_hook.h"
#include "chart/plotted_table.h"
#include "interaction/crosshair.h"
#include "machine/machine.h"

namespace starchart {

// The overlays' part in the chart view: the function keys F5 to F8 (a zero, then a scan code
// of 3Fh to 42h, which no other key of the chart view is) each turn one on or off, and the
// crosshair also names what they drew.
class ChartViewOverlays {
public:
    virtual ~ChartViewOverlays() = default;
    // Turns the overlay of an extended key's scan code on or off and draws the chart again;
    // false, with nothing done, for a scan code that is no overlay's.
    virtual bool toggleAndRedraw(Machine& machine, std::uint8_t scanCode) = 0;
    virtual const std::vector<PlottedObject>& plottedObjects() const = 0;
};

// Waits on a freshly drawn chart: "C", "c" or a left click start crosshair mode, "M" or "m"
// return (to the menu). Puts the cross's centre at (160, 100) first.
void RunChartView(Machine& machine, CrosshairState& state, std::uint8_t mousePresent, const StarTable& stars,
                  const PlottedTable& plotted, ChartViewOverlays* overlays = nullptr);

}  // namespace starchart
