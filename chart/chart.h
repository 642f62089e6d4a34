#pragma once

#include "catalogue/star_table.h"
#include "chart/chart_hook.h"
#include "chart/plotted_table.h"
#include "chart/view_geometry.h"
#include "machine/machine.h"
#include "setup/setup_fields.h"

namespace starchart {

// The chart "plot stars" shows, from nothing: view geometry, the graphics screen, every star
// in the field (recorded in plotted), then the ground and the frame. The interactive program
// and the batch renderer both draw through this, so they draw the same chart. A hook, when
// given, draws what was asked for besides.
void DrawChart(Machine& machine, const StarTable& stars, const ObserverValues& values, ViewGeometry& geometry,
               PlottedTable& plotted, ChartHook* hook = nullptr);

}  // namespace starchart
