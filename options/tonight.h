#pragma once

#include <date/tz.h>

namespace starchart {

// The Sun's altitude in degrees at an instant, seen from latitude and east longitude
// (degrees): its centre, without refraction.
double SunAltitudeAt(date::sys_seconds instant, double latitude, double eastLongitude);

// Astronomical twilight ends as the Sun's centre sinks 18 degrees below the horizon.
inline constexpr double kNightfallAltitude = -18;

// What --tonight takes for the chart's instant.
struct TonightChoice {
    enum class Kind {
        Nightfall,    // the end of astronomical twilight
        AlreadyDark,  // the instant given, the Sun already as low
        SunLowest,    // the Sun does not get as low that night: the moment it is lowest
    };
    Kind kind = Kind::Nightfall;
    date::sys_seconds instant;
    double sunAltitude = 0;  // degrees, at instant
};

// The night holding given at the place runs from noon to the next noon on the clocks of
// zone. The chart's instant is that night's nightfall (to the minute), or given itself when
// the Sun is already that low, or, where it does not get that low that night, the minute it
// is lowest.
TonightChoice ChooseTonight(date::sys_seconds given, double latitude, double eastLongitude,
                            const date::time_zone& zone);

}  // namespace starchart
