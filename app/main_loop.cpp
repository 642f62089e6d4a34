#include "app/program_state.h"
#include "chart/chart.h"
#include "interaction/chart_view.h"
#include "machine/console.h"
#include "setup/menu.h"

namespace starchart {

namespace {

// F5 to F8 in the chart view: the chart drawn again with one overlay more or less.
class OverlayKeys final : public ChartViewOverlays {
public:
    explicit OverlayKeys(ProgramState& state) : state_(state) {}
    bool toggleAndRedraw(Machine& machine, std::uint8_t scanCode) override {
        if (!ToggleOverlay(state_.overlays.set(), scanCode)) return false;
        DrawChart(machine, state_.stars, state_.values, state_.geometry, state_.plotted, &state_.overlays);
        return true;
    }
    const std::vector<PlottedObject>& plottedObjects() const override { return state_.overlays.plottedObjects(); }

private:
    ProgramState& state_;
};

}  // namespace

void RunMainLoop(Machine& machine, ProgramState& state) {
    // Asked to open on the chart, the first round goes as if "plot stars" were chosen the
    // moment the menu came up; M gives the menu with it highlighted, as after any chart.
    bool menuChosen = state.start.plot;
    for (;;) {
        SetTextMode(machine);
        SetTextColours(machine, 6, 0);
        if (menuChosen) {
            state.menuSelection = kPlotStarsItem;
            menuChosen = false;
        } else {
            RunMenu(machine, state.fields, state.values, state.menuSelection, state.mousePresent, state.blankLine,
                    state.directory / "SETUP");
        }
        if (state.menuSelection != kPlotStarsItem) break;
        DrawChart(machine, state.stars, state.values, state.geometry, state.plotted, &state.overlays);
        OverlayKeys keys(state);
        RunChartView(machine, state.crosshair, state.mousePresent, state.stars, state.plotted, &keys);
    }
    // The menu has already put the console in text mode.
    ClearTextScreen(machine);
}

}  // namespace starchart
