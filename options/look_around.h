#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "setup/setup_fields.h"

namespace starchart {

// What an extra key of the chart view asks for.
enum class LookStep : std::uint8_t {
    TurnLeft,     // Ctrl+Left: the azimuth down by a quarter of the chart's width
    TurnRight,    // Ctrl+Right: the azimuth up
    Raise,        // Ctrl+Up: the altitude up by a quarter of the chart's height
    Lower,        // Ctrl+Down
    ZoomIn,       // Ctrl+PgUp, the wheel away from the user: the next zoom of kZoomSteps
    ZoomOut,      // Ctrl+PgDn, the wheel towards the user
    HourLater,    // Ctrl+End: the clock an hour later
    HourEarlier,  // Ctrl+Home
};

// The step of an extended key's scan code in the chart view, if it has one.
std::optional<LookStep> LookStepOfScanCode(std::uint8_t scanCode);

// The zooms the zoom keys go through.
inline constexpr double kZoomSteps[] = {0.1, 0.2, 0.3, 0.5, 0.7, 1, 1.5, 2, 3, 5, 7, 10};

// What a step did.
struct LookOutcome {
    bool changed = false;  // some field's text or value is new: the chart is to be drawn again
    // The words for the user when the step could not be taken (the clock at the edge of the
    // years the setup holds); empty otherwise.
    std::string refusal;
};

// Takes one step: works out the field's new value from the values in force, types it into
// its field as the user would in the menu and runs that field's normaliser, so that the
// fields and values end as if typed there. A step that would leave its field as it is
// (altitude 90 and up, zoom 10 and in) changes nothing.
LookOutcome TakeLookStep(LookStep step, SetupFields& fields, ObserverValues& values);

// The azimuth a turn moves by at the values in force, in degrees: a quarter of the chart's
// width, as the turn about the zenith that brings that point to the centre, at most 45.
double TurnDegrees(const ObserverValues& values);
// The altitude a raise or a lower moves by, in degrees: a quarter of the chart's height.
double RaiseDegrees(const ObserverValues& values);

// The clock fields set to a moment, on the setup's own clock (its zone stays): whether they
// changed. Nothing changes outside the years 1950 to 2049, with the refusal's words.
LookOutcome SetClockTo(std::int64_t unixSeconds, SetupFields& fields, ObserverValues& values);

}  // namespace starchart
