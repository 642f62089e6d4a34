#include "app/program_state.h"
#include "chart/chart.h"
#include "interaction/chart_view.h"
#include "machine/console.h"
#include "setup/menu.h"

namespace starchart {

void RunMainLoop(Machine& machine, ProgramState& state) {
    for (;;) {
        SetTextMode(machine);
        SetTextColours(machine, 6, 0);
        RunMenu(machine, state.fields, state.values, state.menuSelection, state.mousePresent,
                state.blankLine, state.directory / "SETUP");
        if (state.menuSelection != kPlotStarsItem) break;
        DrawChart(machine, state.stars, state.values, state.geometry, state.plotted);
        RunChartView(machine, state.crosshair, state.mousePresent, state.stars, state.plotted);
    }
    // The menu has already put the console in text mode.
    ClearTextScreen(machine);
}

}  // namespace starchart
