#include "chart/chart.h"

#include "chart/ground_and_frame.h"
#include "chart/projection.h"
#include "machine/graphics.h"

namespace starchart {

void DrawChart(Machine& machine, const StarTable& stars, const ObserverValues& values,
               ViewGeometry& geometry, PlottedTable& plotted) {
    PrepareObservation(values, geometry);
    ComputeViewGeometry(geometry);
    SetGraphicsMode(machine);
    PlotAllStars(machine, stars, geometry, plotted);
    DrawGroundAndFrame(machine, geometry);
}

}  // namespace starchart
