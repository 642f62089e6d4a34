#pragma once

#include <cstdint>

#include "setup/setup_fields.h"

namespace starchart {

// An instant as ERFA takes it: two-part Julian dates in UTC (taken as UT1 as well: the
// difference of under a second moves nothing on a chart) and in TT.
struct SkyInstant {
    double utc1 = 0, utc2 = 0;
    double tt1 = 0, tt2 = 0;
};

// The setup's local date and clock time less its zone.
SkyInstant InstantOfSetup(const ObserverValues& values);

// The instant that many seconds after 1970-01-01 00:00 UTC, leap seconds not counted.
SkyInstant InstantOfUnixTime(std::int64_t seconds);

}  // namespace starchart
