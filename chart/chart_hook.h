#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chart/plotted_table.h"
#include "chart/view_geometry.h"
#include "machine/machine.h"
#include "setup/setup_fields.h"

namespace starchart {

// Something drawn on a chart beside the stars that the crosshair can name, as the text
// "The selected object is " + name.
struct PlottedObject {
    std::string name;
    std::int16_t x = 0;  // truncated screen column and row, like a star's entry
    std::int16_t y = 0;
    // Where the real sky has it at the chart's instant, on the true equator and equinox of
    // that date (radians), for what points at it.
    double rightAscension = 0;
    double declination = 0;
};

// What may draw on a chart besides its own stars, ground and frame, at three moments: before
// the stars (so they cover it), after them (so the ground covers it) and last of all.
class ChartHook {
public:
    virtual ~ChartHook() = default;
    virtual void drawUnderStars(Machine& machine, const ObserverValues& values, const ViewGeometry& geometry) = 0;
    virtual void drawOverStars(Machine& machine, const ObserverValues& values, const ViewGeometry& geometry,
                               const PlottedTable& plotted) = 0;
    virtual void drawOverFrame(Machine& machine, const ObserverValues& values, const ViewGeometry& geometry,
                               const PlottedTable& plotted) = 0;
    // The objects the last chart drew that the crosshair names; those below the horizon are
    // not among them.
    virtual const std::vector<PlottedObject>& plottedObjects() const = 0;
};

}  // namespace starchart
