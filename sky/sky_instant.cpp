#include "sky/sky_instant.h"

#include <erfa.h>

namespace starchart {

namespace {

// UTC as two-part Julian dates, TT from it through the leap-second table.
SkyInstant InstantOfUtc(double utc1, double utc2) {
    SkyInstant instant;
    instant.utc1 = utc1;
    instant.utc2 = utc2;
    double tai1 = 0, tai2 = 0;
    // Outside the leap-second table ERFA warns and goes on with its nearest value.
    eraUtctai(instant.utc1, instant.utc2, &tai1, &tai2);
    eraTaitt(tai1, tai2, &instant.tt1, &instant.tt2);
    return instant;
}

}  // namespace

SkyInstant InstantOfUnixTime(std::int64_t seconds) {
    // The Julian date of 1970-01-01 00:00 is 2440587.5; whole days and the rest apart keep
    // the fraction exact.
    const std::int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    return InstantOfUtc(2440587.5 + static_cast<double>(days), static_cast<double>(seconds - days * 86400) / 86400.0);
}

SkyInstant InstantOfSetup(const ObserverValues& values) {
    double startOfMonth = 0, modifiedJulian = 0;
    // The first of the month, then the days: the setup has already checked the day, and this
    // way no day is refused.
    eraCal2jd(FullYear(values.year), values.month, 1, &startOfMonth, &modifiedJulian);
    const double hours = values.hour + values.minute / 60.0 + values.zoneHours;
    return InstantOfUtc(startOfMonth + modifiedJulian, (values.day - 1) + hours / 24.0);
}

}  // namespace starchart
