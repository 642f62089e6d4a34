#include <chrono>
#include <iostream>
#include <string_view>

#include "app/program_state.h"
#include "chart/chart.h"
#include "interaction/chart_view.h"
#include "machine/console.h"
#include "setup/menu.h"

namespace starchart {

namespace {

// Words for the user from the chart view's extras.
void TellUser(std::string_view words) { std::cerr << words << '\n'; }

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
    explicit LookKeys(ProgramState& state) : state_(state) {}
    bool takeStep(LookStep step) override {
        const LookOutcome outcome = TakeLookStep(step, state_.fields, state_.values);
        if (!outcome.refusal.empty()) TellUser(outcome.refusal);
        return outcome.changed;
    }
    void redraw(Machine& machine) override {
        DrawChart(machine, state_.stars, state_.values, state_.geometry, state_.plotted, &state_.overlays);
    }
    std::optional<std::chrono::system_clock::time_point> nextTick() const override {
        if (!state_.live) return std::nullopt;
        return state_.liveMinute + std::chrono::minutes(1);
    }
    bool followClock(std::chrono::system_clock::time_point now) override { return FollowClock(state_, now); }
    void leave() override { state_.live = false; }

private:
    ProgramState& state_;
};

}  // namespace

bool FollowClock(ProgramState& state, std::chrono::system_clock::time_point now) {
    state.liveMinute = std::chrono::floor<std::chrono::minutes>(now);
    const auto seconds = std::chrono::floor<std::chrono::seconds>(now).time_since_epoch().count();
    const LookOutcome outcome = SetClockTo(seconds, state.fields, state.values);
    if (!outcome.refusal.empty()) {
        // Said once: the chart stays at the last minute the setup could hold.
        TellUser(outcome.refusal);
        state.live = false;
    }
    return outcome.changed;
}

void RunMainLoop(Machine& machine, ProgramState& state) {
    for (;;) {
        SetTextMode(machine);
        SetTextColours(machine, 6, 0);
        RunMenu(machine, state.fields, state.values, state.menuSelection, state.mousePresent, state.blankLine,
                state.directory / "SETUP");
        if (state.menuSelection != kPlotStarsItem) break;
        if (state.live) FollowClock(state, machine.clock());
        DrawChart(machine, state.stars, state.values, state.geometry, state.plotted, &state.overlays);
        OverlayKeys keys(state);
        LookKeys look(state);
        RunChartView(machine, state.crosshair, state.mousePresent, state.stars, state.plotted, &keys, &look);
    }
    // The menu has already put the console in text mode.
    ClearTextScreen(machine);
}

}  // namespace starchart
