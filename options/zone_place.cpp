/*
 * Finds the coordinates of a time zone's city in a table of tab-separated lines. PlaceOfZone gets
 * the text from ZoneTableText and passes it to PlaceOfZoneIn, which goes through it line by line
 * for an exact match of the name and has ReadZoneCoordinates read the field before it. A failure
 * at any of these stages comes back as an empty optional, and nothing is kept between calls.
 */
#include "options/zone_place.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace starchart {

#ifdef STARCHART_BUILT_IN_ZONE_TABLE
extern const char kBuiltInZoneTable[];
extern const std::size_t kBuiltInZoneTable_size;
#endif

namespace {

// "+DDMM" or "+DDMMSS" with degreeDigits digits of degrees, as degrees.
std::optional<double> ReadAngle(std::string_view text, std::size_t degreeDigits) {
    // A sign, the degrees and two digits of minutes make degreeDigits + 3 characters; seconds add
    // two. With only these lengths let through, the loop ends exactly at the end of text and part
    // never passes 2.
    if (text.size() != degreeDigits + 3 && text.size() != degreeDigits + 5) return std::nullopt;
    if (text.front() != '+' && text.front() != '-') return std::nullopt;
    int parts[3] = {0, 0, 0};
    std::size_t at = 1;
    for (int part = 0; at < text.size(); ++part) {
        const std::size_t digits = part == 0 ? degreeDigits : 2;
        for (std::size_t k = 0; k < digits; ++k, ++at) {
            const char c = text[at];
            if (c < '0' || c > '9') return std::nullopt;
            parts[part] = parts[part] * 10 + (c - '0');
        }
    }
    if (parts[1] >= 60 || parts[2] >= 60) return std::nullopt;
    const double degrees = parts[0] + parts[1] / 60.0 + parts[2] / 3600.0;
    // The sign applies to the whole sum, so "-0030" gives -0.5 although its degrees are zero.
    return text.front() == '-' ? -degrees : degrees;
}

}  // namespace

std::optional<std::pair<double, double>> ReadZoneCoordinates(std::string_view text) {
    // The longitude begins at the second sign.
    const std::size_t split = text.find_first_of("+-", 1);
    if (split == std::string_view::npos) return std::nullopt;
    const std::string_view latitudeText = text.substr(0, split);
    const auto latitude = ReadAngle(latitudeText, 2);
    const auto longitude = ReadAngle(text.substr(split), 3);
    // Both to the same precision, as the table writes them.
    if (!latitude || !longitude || text.size() - split != latitudeText.size() + 1) return std::nullopt;
    // Minutes can carry an angle past its limit: "+9030" reads as 90.5 and is refused here.
    if (*latitude < -90 || *latitude > 90 || *longitude < -180 || *longitude > 180) return std::nullopt;
    return std::pair{*latitude, *longitude};
}

std::optional<std::string> ZoneTableText(const std::filesystem::path& table) {
    std::ifstream file(table, std::ios::binary);
    if (file) {
        std::ostringstream text;
        text << file.rdbuf();
        // An empty file gives an empty text, not nothing: inserting no characters marks text as
        // failed, not file.
        if (!file.bad()) return text.str();
    }
#ifdef STARCHART_BUILT_IN_ZONE_TABLE
    if (table == kZoneTable) return std::string(kBuiltInZoneTable, kBuiltInZoneTable_size);
#endif
    return std::nullopt;
}

std::optional<ZonePlace> PlaceOfZone(std::string_view zone, const std::filesystem::path& table) {
    const auto text = ZoneTableText(table);
    return text ? PlaceOfZoneIn(zone, *text) : std::nullopt;
}

std::optional<ZonePlace> PlaceOfZoneIn(std::string_view zone, std::string_view tableText) {
    while (!tableText.empty()) {
        const std::size_t end = std::min(tableText.find('\n'), tableText.size());
        const std::string_view line = tableText.substr(0, end);
        // A last line without a newline has end at the text's size, so the removal is capped
        // there.
        tableText.remove_prefix(std::min(end + 1, tableText.size()));
        if (line.empty() || line.front() == '#') continue;
        // Countries, coordinates, zone, and perhaps a comment, between tabs.
        const std::size_t first = line.find('\t');
        const std::size_t second = first == std::string_view::npos ? first : line.find('\t', first + 1);
        if (second == std::string_view::npos) continue;
        const std::size_t third = line.find('\t', second + 1);
        const std::string_view name = line.substr(second + 1, third - second - 1);  // to the end without a third
        if (name != zone) continue;
        const auto coordinates = ReadZoneCoordinates(line.substr(first + 1, second - first - 1));
        // The first line with the zone's name decides: if its coordinates are unreadable, no later
        // line is tried.
        if (!coordinates) return std::nullopt;
        return ZonePlace{std::string(zone), coordinates->first, coordinates->second};
    }
    return std::nullopt;
}

}  // namespace starchart
