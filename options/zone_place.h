#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace starchart {

// Where a time zone's clock is kept: the principal city tzdata gives for it.
struct ZonePlace {
    std::string zone;      // "Europe/Paris"
    double latitude = 0;   // degrees, north positive
    double longitude = 0;  // degrees, east positive
};

// The system's table of zones and their principal cities.
inline const std::filesystem::path kZoneTable = "/usr/share/zoneinfo/zone1970.tab";

// The table's text: the file's, or for the system's table where the system has none (a web
// page), the copy the program was built with, if any; nothing when there is neither.
std::optional<std::string> ZoneTableText(const std::filesystem::path& table = kZoneTable);

// The place of zone in table; nothing for a zone the table has no city for (UTC, "Etc/GMT+5")
// or when the table cannot be read.
std::optional<ZonePlace> PlaceOfZone(std::string_view zone, const std::filesystem::path& table = kZoneTable);
// The same in a table's text.
std::optional<ZonePlace> PlaceOfZoneIn(std::string_view zone, std::string_view tableText);

// A table's coordinates, ISO 6709 as tzdata writes them: "+4852+00220", "-720041+0023206".
// Nothing for any other text.
std::optional<std::pair<double, double>> ReadZoneCoordinates(std::string_view text);

}  // namespace starchart
