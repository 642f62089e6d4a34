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
    // The clock time asked for does not exist there: the clocks went forward over it, and
    // it was read as the same minute after the change (02:30 as 03:30), as the C library's
    // mktime reads it.
    bool skipped = false;
};

// A --time text: "YYYY-MM-DD HH:MM[:SS]" (or a "T" between date and time), with an offset
// "+HH:MM", "-HH:MM" or "Z" at the end, or without one. An offset is one a clock on Earth
// keeps: from -12:00 to +14:00, with at most 59 minutes.
struct TimeText {
    date::local_seconds clock;
    std::optional<std::chrono::seconds> offset;
};
std::optional<TimeText> ReadTimeText(std::string_view text);

// The moment a time text names: with its own offset, else as the clock in zone: a clock time
// the zone repeats as its clocks go back is the earlier moment, one it skips is read as the
// same minute after the change (and said so by skipped). A zone whose offset at that moment
// is the text's own tells whether daylight-saving time is in force.
ClockReading ReadingOf(const TimeText& time, const date::time_zone& zone);
// The moment on the clocks of zone.
ClockReading ReadingIn(date::sys_seconds instant, const date::time_zone& zone);

// The machine's own zone: TZ when it names one (as "Asia/Tokyo" or ":Asia/Tokyo", or as the
// path of a file of the system's zone directory), else /etc/localtime. A TZ the date library
// cannot name, a POSIX rule ("JST-9", "EST5EDT,M3.2.0,M11.1.0") or a zone file elsewhere, is
// read by the C library itself (localtime_r, mktime): the zone returned then stands in for it
// (Etc/GMT-9 for a rule nine hours ahead, Etc/UTC where no such zone has its offset), and
// ReadingOf and ReadingIn give that zone the C library's readings while TZ stays the same.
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
