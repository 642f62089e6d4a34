/*
 * Scans kTimeZones by offset and daylight flag, or by first letter; the pointers returned refer
 * into that table.
 */
#include "setup/time_zones.h"

namespace starchart {

const TimeZone* FindTimeZone(int zoneHours, bool daylight) {
    for (const TimeZone& zone : kTimeZones) {
        // Hours alone are ambiguous: 5 is both EST and CDT.
        if (zone.zoneHours == zoneHours && zone.daylight == daylight) return &zone;
    }
    return nullptr;
}

std::string_view TimeZoneLabel(int zoneHours, bool daylight) {
    const TimeZone* zone = FindTimeZone(zoneHours, daylight);
    // Typing "GD" gives -1 with daylight, which matches no row.
    return zone != nullptr ? zone->label : "GMT";
}

const TimeZone* StandardZoneByLetter(char letter) {
    for (const TimeZone& zone : kTimeZones) {
        // Case-sensitive: 'E' finds EST, 'e' nothing.
        if (!zone.daylight && zone.label.front() == letter) return &zone;
    }
    return nullptr;
}

}  // namespace starchart
