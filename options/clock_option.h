#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include <date/tz.h>

#include "setup/setup_fields.h"

namespace starchart {

// A moment and the local clock's offset from Greenwich at that moment.
struct ClockReading {
    date::sys_seconds instant;
    std::chrono::seconds offset{0};  // local clock minus Greenwich
    bool daylight = false;           // daylight-saving time is in force
};

// A --time text: "YYYY-MM-DD HH:MM[:SS]" (or a "T" between date and time), with an offset
// "+HH:MM", "-HH:MM" or "Z" at the end, or without one.
struct TimeText {
    date::local_seconds clock;
    std::optional<std::chrono::seconds> offset;
};
std::optional<TimeText> ReadTimeText(std::string_view text);

// The moment a time text names: with its own offset, else as the clock in zone. A zone whose
// offset at that moment is the text's own tells whether daylight-saving time is in force.
ClockReading ReadingOf(const TimeText& time, const date::time_zone& zone);
// The moment on the clocks of zone.
ClockReading ReadingIn(date::sys_seconds instant, const date::time_zone& zone);

// The machine's own zone: TZ when it names one, else /etc/localtime.
const date::time_zone& MachineZone();

// The setup's date, time and zone as typed into the menu.
struct ClockTexts {
    std::string dateText;  // "1/15/27"
    std::string timeText;  // "09:00 PM"
    std::string zoneText;  // "EST"
};

// The setup keeps the local clock and the zone's label when the offset is one of the
// setup's zones (a daylight label when daylight-saving time is in force and one exists);
// any other offset becomes Greenwich time, "GMT". Nothing when the setup's year, read as
// 1950 to 2049, cannot hold the date.
std::optional<ClockTexts> SetupClockTexts(const ClockReading& reading);

// The setup's date and clock time (its two-digit year read as 1950 to 2049) moved by hours,
// as they would be typed; the zone stays, and zoneText is left empty. Nothing when the year
// would leave 1950 to 2049.
std::optional<ClockTexts> SetupClockMovedBy(const ObserverValues& values, std::chrono::hours hours);

// The moment on the setup's own clock, zoneHours behind Greenwich, to the minute below it;
// zoneText is left empty. Nothing outside the years 1950 to 2049.
std::optional<ClockTexts> SetupClockAt(date::sys_seconds instant, int zoneHours);

}  // namespace starchart
