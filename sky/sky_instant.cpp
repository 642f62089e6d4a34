#include "sky/sky_instant.h"

#include <erfa.h>

namespace starchart {

SkyInstant InstantOfSetup(const ObserverValues& values) {
    double startOfMonth = 0, modifiedJulian = 0;
    // The first of the month, then the days: the setup has already checked the day, and this
    // way no day is refused.
    eraCal2jd(FullYear(values.year), values.month, 1, &startOfMonth, &modifiedJulian);
    const double hours = values.hour + values.minute / 60.0 + values.zoneHours;
    SkyInstant instant;
    instant.utc1 = startOfMonth + modifiedJulian;
    instant.utc2 = (values.day - 1) + hours / 24.0;
    double tai1 = 0, tai2 = 0;
    // Outside the leap-second table ERFA warns and goes on with its nearest value.
    eraUtctai(instant.utc1, instant.utc2, &tai1, &tai2);
    eraTaitt(tai1, tai2, &instant.tt1, &instant.tt2);
    return instant;
}

}  // namespace starchart
