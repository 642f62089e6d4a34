#include "options/look_around.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <utility>

#include "chart/chart_constants.h"
#include "options/clock_option.h"
#include "setup/normalisers.h"

namespace starchart {

namespace {

constexpr double kDegreesPerRadian = 180 / std::numbers::pi;
// A turn brings a point of the horizon's circle through the view's centre to it; looking
// near the zenith that point is nearly a quarter turn away, so a turn goes 45 degrees at most.
constexpr double kLargestTurn = 45;

// The chart view's extra keys (machine/extra_keys.h) by the scan code PcKeyPress gives them.
constexpr std::pair<std::uint8_t, LookStep> kStepOfScanCode[] = {
    {0x73, LookStep::TurnLeft}, {0x74, LookStep::TurnRight}, {0x8D, LookStep::Raise},     {0x91, LookStep::Lower},
    {0x84, LookStep::ZoomIn},   {0x76, LookStep::ZoomOut},   {0x75, LookStep::HourLater}, {0x77, LookStep::HourEarlier},
};

// A value to a tenth, as typed: "45.3", "-0.5".
std::string TypedTenths(long tenths) {
    char text[24];
    std::snprintf(text, sizeof text, "%s%ld.%ld", tenths < 0 ? "-" : "", std::labs(tenths) / 10,
                  std::labs(tenths) % 10);
    return text;
}

std::string TypedZoom(double zoom) {
    char text[24];
    std::snprintf(text, sizeof text, "%g", zoom);
    return text;
}

bool SameValues(const ObserverValues& a, const ObserverValues& b) {
    return a.latitude == b.latitude && a.longitude == b.longitude && a.month == b.month && a.day == b.day &&
           a.year == b.year && a.hour == b.hour && a.minute == b.minute && a.zoneHours == b.zoneHours &&
           a.azimuth == b.azimuth && a.altitude == b.altitude && a.zoom == b.zoom;
}

// Types text into field and runs its normaliser, as the menu does for an edit; whether the
// field or its values changed.
template <typename Field>
bool Type(const std::string& text, Field& field, SetupFields& fields, ObserverValues& values,
          void (*normalise)(SetupFields&, ObserverValues&)) {
    const SetupFields fieldsBefore = fields;
    const ObserverValues valuesBefore = values;
    field = text;
    normalise(fields, values);
    return !(fields == fieldsBefore) || !SameValues(values, valuesBefore);
}

double NextZoom(double zoom, bool in) {
    // A zoom typed between two steps goes to the next one in that direction; the tolerance
    // keeps a step's own value, read back from its text, on that step.
    constexpr double kSame = 1e-9;
    if (in) {
        for (const double step : kZoomSteps) {
            if (step > zoom + kSame) return step;
        }
        return zoom;
    }
    for (auto step = std::rbegin(kZoomSteps); step != std::rend(kZoomSteps); ++step) {
        if (*step < zoom - kSame) return *step;
    }
    return zoom;
}

LookOutcome TypeClock(const std::optional<ClockTexts>& texts, SetupFields& fields, ObserverValues& values) {
    if (!texts) {
        return {false, "The clock stops here: the setup holds the years " + std::to_string(kFirstSetupYear) + " to " +
                           std::to_string(kLastSetupYear) + " only."};
    }
    bool changed = Type(texts->dateText, fields.dateText, fields, values, NormaliseDate);
    changed = Type(texts->timeText, fields.timeText, fields, values, NormaliseTime) || changed;
    return {changed, {}};
}

}  // namespace

std::optional<LookStep> LookStepOfScanCode(std::uint8_t scanCode) {
    for (const auto& [code, step] : kStepOfScanCode) {
        if (code == scanCode) return step;
    }
    return std::nullopt;
}

double TurnDegrees(const ObserverValues& values) {
    // A quarter of the width is half the half field, shrunk by the zoom, on the plane that
    // touches the sky at the centre; the point there lies that far to the side of the line
    // of sight, whose horizontal part is the cosine of the altitude.
    const double side = kFieldHalfWidth / 2 / values.zoom;
    const double turn = std::atan2(side, std::cos(values.altitude / kDegreesPerRadian)) * kDegreesPerRadian;
    return std::min(turn, kLargestTurn);
}

double RaiseDegrees(const ObserverValues& values) {
    return std::atan(kFieldHalfHeight / 2 / values.zoom) * kDegreesPerRadian;
}

LookOutcome TakeLookStep(LookStep step, SetupFields& fields, ObserverValues& values) {
    switch (step) {
        case LookStep::TurnLeft:
        case LookStep::TurnRight: {
            const double sign = step == LookStep::TurnRight ? 1 : -1;
            // To the field's tenth, then into 0 to 360, where the normaliser would reset an
            // azimuth below 0 or of 360 and more to 0.
            long tenths = std::lround((values.azimuth + sign * TurnDegrees(values)) * 10);
            tenths = ((tenths % 3600) + 3600) % 3600;
            return {Type(TypedTenths(tenths), fields.azimuthText, fields, values, NormaliseAzimuth), {}};
        }
        case LookStep::Raise:
        case LookStep::Lower: {
            const double sign = step == LookStep::Raise ? 1 : -1;
            const long tenths = std::clamp(std::lround((values.altitude + sign * RaiseDegrees(values)) * 10), 0L, 900L);
            return {Type(TypedTenths(tenths), fields.altitudeText, fields, values, NormaliseAltitude), {}};
        }
        case LookStep::ZoomIn:
        case LookStep::ZoomOut: {
            const double zoom = NextZoom(values.zoom, step == LookStep::ZoomIn);
            if (zoom == values.zoom) return {};
            return {Type(TypedZoom(zoom), fields.zoomText, fields, values, NormaliseZoom), {}};
        }
        case LookStep::HourLater:
        case LookStep::HourEarlier: {
            const auto hours = std::chrono::hours(step == LookStep::HourLater ? 1 : -1);
            return TypeClock(SetupClockMovedBy(values, hours), fields, values);
        }
    }
    return {};
}

LookOutcome SetClockTo(std::int64_t unixSeconds, SetupFields& fields, ObserverValues& values) {
    const date::sys_seconds instant{std::chrono::seconds(unixSeconds)};
    return TypeClock(SetupClockAt(instant, values.zoneHours), fields, values);
}

}  // namespace starchart
