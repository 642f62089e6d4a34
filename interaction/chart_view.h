#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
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

// The look-around extras of the chart view: the extra keys (machine/extra_keys.h) and the
// wheel step the setup's fields and draw the chart again, and the live sky follows the clock.
class ChartViewLook {
public:
    virtual ~ChartViewLook() = default;
    // Whether the scan code after a zero is one of the look-around keys.
    virtual bool takesKey(std::uint8_t scanCode) const = 0;
    // Takes one key's step, or one notch of the wheel (away from the user positive), on the
    // setup's fields, as if typed into the menu; whether they changed. A step refused tells
    // the user why itself.
    virtual bool takeKey(std::uint8_t scanCode) = 0;
    virtual bool takeWheelNotch(bool away) = 0;
    // Draws the chart of the fields as they now are.
    virtual void redraw(Machine& machine) = 0;
    // When the chart follows the clock, the moment at which it is to be drawn again.
    virtual std::optional<std::chrono::system_clock::time_point> nextTick() const = 0;
    // At that moment: sets the clock fields to now; whether they changed.
    virtual bool followClock(std::chrono::system_clock::time_point now) = 0;
    // The user goes to the menu, which ends following the clock.
    virtual void leave() = 0;
};

// Waits on a freshly drawn chart: "C", "c" or a left click start crosshair mode, "M" or "m"
// return (to the menu). Puts the cross's centre at (160, 100) first, and again for each
// chart drawn after a step.
void RunChartView(Machine& machine, CrosshairState& state, std::uint8_t mousePresent, const StarTable& stars,
                  const PlottedTable& plotted, ChartViewOverlays* overlays = nullptr, ChartViewLook* look = nullptr);

}  // namespace starchart
