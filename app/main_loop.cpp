#include <chrono>
#include <string_view>

#include "app/program_state.h"
#include "chart/chart.h"
#include "interaction/chart_view.h"
#include "machine/console.h"
#include "options/look_around.h"
#include "setup/menu.h"

namespace starchart {

namespace {

// Words for the user from the chart view's extras: where the options' notices go, in the
// window's title or the page's status line now, and on standard error once the screen is
// given back (written now, they would land on a terminal's screen).
void TellUser(Machine& machine, ProgramState& state, std::string_view words) {
    state.told.emplace_back(words);
    if (Backend* backend = machine.backend()) backend->announce(words);
}

// The live sky's clock fields set to now, the minute kept; whether they changed. Ends
// following when the setup cannot hold the year.
bool FollowClock(Machine& machine, ProgramState& state, std::chrono::system_clock::time_point now) {
    state.liveMinute = std::chrono::floor<std::chrono::minutes>(now);
    const auto seconds = std::chrono::floor<std::chrono::seconds>(now).time_since_epoch().count();
    const LookOutcome outcome = SetClockTo(seconds, state.fields, state.values);
    if (!outcome.refusal.empty()) {
        // Said once: the chart stays at the last minute the setup could hold.
        TellUser(machine, state, outcome.refusal);
        state.live = false;
    }
    return outcome.changed;
}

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

// The look-around keys, the wheel and the live sky: each change goes through the setup's
// fields as if typed, and the chart is drawn again from them.
class LookKeys final : public ChartViewLook {
public:
    LookKeys(Machine& machine, ProgramState& state) : machine_(machine), state_(state) {}
    bool takesKey(std::uint8_t scanCode) const override { return LookStepOfScanCode(scanCode).has_value(); }
    bool takeKey(std::uint8_t scanCode) override {
        const std::optional<LookStep> step = LookStepOfScanCode(scanCode);
        return step && take(*step);
    }
    bool takeWheelNotch(bool away) override { return take(away ? LookStep::ZoomIn : LookStep::ZoomOut); }
    void redraw(Machine& machine) override {
        DrawChart(machine, state_.stars, state_.values, state_.geometry, state_.plotted, &state_.overlays);
    }
    std::optional<std::chrono::system_clock::time_point> nextTick() const override {
        if (!state_.live) return std::nullopt;
        return state_.liveMinute + std::chrono::minutes(1);
    }
    bool followClock(std::chrono::system_clock::time_point now) override { return FollowClock(machine_, state_, now); }
    void leave() override { state_.live = false; }

private:
    bool take(LookStep step) {
        const LookOutcome outcome = TakeLookStep(step, state_.fields, state_.values);
        if (!outcome.refusal.empty()) TellUser(machine_, state_, outcome.refusal);
        return outcome.changed;
    }

    Machine& machine_;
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
        if (state.live) FollowClock(machine, state, machine.clock());
        DrawChart(machine, state.stars, state.values, state.geometry, state.plotted, &state.overlays);
        OverlayKeys keys(state);
        LookKeys look(machine, state);
        RunChartView(machine, state.crosshair, state.mousePresent, state.stars, state.plotted, &keys, &look);
    }
    // The menu has already put the console in text mode.
    ClearTextScreen(machine);
}

}  // namespace starchart
