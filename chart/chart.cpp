/*
 * Runs the steps of one chart in painting order, with the geometry worked out first feeding every
 * later step.
 */
#include "chart/chart.h"

#include "chart/ground_and_frame.h"
#include "chart/projection.h"
#include "machine/graphics.h"

namespace starchart {

void DrawChart(Machine& machine, const StarTable& stars, const ObserverValues& values, ViewGeometry& geometry,
               PlottedTable& plotted, ChartHook* hook) {
    geometry = ViewGeometryOf(values);
    SetGraphicsMode(machine);
    if (hook) hook->drawUnderStars(machine, values, geometry);
    PlotAllStars(machine, stars, geometry, plotted);
    // PlotAllStars has just filled plotted, so the hook calls from here on can read this chart's
    // stars.
    if (hook) hook->drawOverStars(machine, values, geometry, plotted);
    DrawGroundAndFrame(machine, geometry);
    if (hook) hook->drawOverFrame(machine, values, geometry, plotted);
}

}  // namespace starchart
