#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace starchart {

// A time zone the chart knows by name: the label the zone field shows, the hours its clocks
// are behind Greenwich (the chart's zone hours: EST is 5, and Greenwich time is the local
// time plus them; the offset from Greenwich in the usual sense is their negative), and
// whether it is its region's daylight-saving time.
struct TimeZone {
    std::string_view label;
    std::int16_t zoneHours;
    bool daylight;
};

// Every zone the chart names: the standard ones, then the daylight ones. The zone field is
// read by its first letter, the first letter of a standard label, and a second letter D
// takes that zone's daylight time, an hour less behind.
inline constexpr std::array<TimeZone, 11> kTimeZones{{
    {"GMT", 0, false},
    {"AST", 4, false},
    {"EST", 5, false},
    {"CST", 6, false},
    {"MST", 7, false},
    {"PST", 8, false},
    {"ADT", 3, true},
    {"EDT", 4, true},
    {"CDT", 5, true},
    {"MDT", 6, true},
    {"PDT", 7, true},
}};

// The named zone this many hours behind Greenwich, standard or daylight; nullptr when the
// chart names none.
const TimeZone* FindTimeZone(int zoneHours, bool daylight);

// The label the zone field shows for an offset: its zone's, "GMT" where none is named.
std::string_view TimeZoneLabel(int zoneHours, bool daylight);

// The standard zone whose label begins with this letter; nullptr for any other letter.
const TimeZone* StandardZoneByLetter(char letter);

}  // namespace starchart
