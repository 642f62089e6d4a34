// Prints the chart's table of named time zones, one a line: the label, the hours its clocks
// are behind Greenwich and 1 for daylight time or 0, separated by tabs. The data tools'
// tests check their own copy of the zone rules against this.
#include <cstdio>

#include "setup/time_zones.h"

int main() {
    for (const starchart::TimeZone& zone : starchart::kTimeZones) {
        std::printf("%.*s\t%d\t%d\n", static_cast<int>(zone.label.size()), zone.label.data(), zone.zoneHours,
                    zone.daylight ? 1 : 0);
    }
    return 0;
}
