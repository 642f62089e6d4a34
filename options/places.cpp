/*
 * Answers a typed city name with one place from a table built into the program, or with similar
 * names when nothing fits. The table's text is parsed on the first search and kept as rows for the
 * rest of the run, with their names already folded. A search folds the typed name the same way and
 * then goes through the rows up to three times, from the strictest reading of the name to the
 * loosest. The rows keep the table's order, and that order decides between namesakes.
 */
#include "options/places.h"

#include "options/folded_name.h"

#include <algorithm>
#include <charconv>
#include <cstddef>

namespace starchart {

extern const char kPlacesTable[];
extern const std::size_t kPlacesTable_size;

namespace {

// The views point into kPlacesTable, which lives as long as the program, so they stay valid after
// the parsing lists are gone. The folded strings are worked out once per row, so a search folds
// only what was typed.
struct Row {
    std::string_view name, asciiName, province, country, countryCode, zone;
    double latitude = 0, longitude = 0;
    std::string foldedName, foldedAsciiName, foldedProvince, foldedCountry, foldedCountryCode;
};

// Empty parts are kept, so the fields of a table line stay at their positions: "a,,b" gives three
// parts. Even an empty text gives one part, which is why callers may read the first one unchecked.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const auto at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

// Text that does not start with a number leaves the 0. The decimal point is a dot whatever the
// locale.
double Number(std::string_view text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::size_t Index(std::string_view text) {
    std::size_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The table, read once, in its order: most populous first. It comes compact
// (tools/make-places --compact): provinces ("=p"), countries ("=c", code and name) and zones
// ("=z") listed first and named by their number, the ASCII name empty where it is the name.
const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = [] {
        std::vector<std::pair<std::string_view, std::string_view>> countries;  // code, name
        std::vector<std::string_view> provinces, zones;
        std::vector<Row> table;
        for (std::string_view line : Split({kPlacesTable, kPlacesTable_size}, '\n')) {
            if (line.empty() || line.front() == '#') continue;
            const auto fields = Split(line, '\t');
            if (fields[0] == "=p" && fields.size() == 2) {
                provinces.push_back(fields[1]);
                continue;
            }
            if (fields[0] == "=c" && fields.size() == 3) {
                countries.emplace_back(fields[1], fields[2]);
                continue;
            }
            if (fields[0] == "=z" && fields.size() == 2) {
                zones.push_back(fields[1]);
                continue;
            }
            if (fields.size() < 7) continue;
            const std::size_t province = Index(fields[2]), country = Index(fields[3]), zone = Index(fields[6]);
            // The numbers count from 0 into the lists gathered so far, so a place line has to come
            // after the lines it refers to. One that points past a list's end is left out.
            if (province >= provinces.size() || country >= countries.size() || zone >= zones.size()) continue;
            const std::string_view asciiName = fields[1].empty() ? fields[0] : fields[1];
            const auto [code, countryName] = countries[country];
            Row row{fields[0],
                    asciiName,
                    provinces[province],
                    countryName,
                    code,
                    zones[zone],
                    Number(fields[4]),
                    Number(fields[5]),
                    FoldedName(fields[0]),
                    FoldedName(asciiName),
                    FoldedName(provinces[province]),
                    FoldedName(countryName),
                    FoldedName(code)};
            table.push_back(std::move(row));
        }
        return table;
    }();
    return rows;
}

// A shortened country needs at least four letters and a blank right after them: "united states"
// fits "united states of america", "unit" does not. An equal name has already returned, and
// reading the character just past the end of a string gives a null character, not a blank.
bool NamesCountry(const Row& row, std::string_view folded) {
    if (row.foldedCountry == folded || row.foldedProvince == folded || row.foldedCountryCode == folded) return true;
    // "United States" for "United States of America", at a word's end.
    return folded.size() >= 4 && row.foldedCountry.starts_with(folded) && row.foldedCountry[folded.size()] == ' ';
}

Place PlaceOf(const Row& row) {
    return {std::string(row.name), std::string(row.province), std::string(row.country), row.latitude,
            row.longitude,         std::string(row.zone)};
}

}  // namespace

PlaceSearch FindPlace(std::string_view name) {
    const std::vector<Row>& rows = Rows();
    const std::string whole = FoldedName(name);
    // The whole name first ("Washington, D.C." is one city), then the words before the first
    // comma as the city and each part after it as its province or country.
    std::vector<std::string> parts;
    // Split works on the name as typed because folding removes the commas.
    for (std::string_view part : Split(name, ',')) parts.push_back(FoldedName(part));
    // "US" and "USA" alike.
    for (std::string& part : parts) {
        // Folding has already dropped dots, so "U.S.A." arrives here as "usa" too.
        if (part == "usa") part = "us";
        if (part == "uk") part = "gb";
    }
    auto isCity = [](const Row& row, std::string_view city) {
        return row.foldedName == city || row.foldedAsciiName == city;
    };
    for (const Row& row : rows) {
        if (isCity(row, whole)) return {PlaceOf(row), {}};
    }
    if (parts.size() > 1) {
        for (const Row& row : rows) {
            if (!isCity(row, parts[0])) continue;
            if (std::all_of(parts.begin() + 1, parts.end(),
                            [&](const std::string& part) { return NamesCountry(row, part); })) {
                return {PlaceOf(row), {}};
            }
        }
    }
    // Nothing: the names nearest to the city's, allowing a slip for every four letters.
    const std::string& city = parts.front();
    // A city of 6 letters may be off by 1, one of 14 by 3; very short names still get 1.
    const std::size_t allowed = std::max<std::size_t>(1, city.size() / 4);
    std::vector<std::pair<std::size_t, std::string>> near;
    for (const Row& row : rows) {
        const std::size_t distance = std::min(SpellingDistance(city, row.foldedName),
                                              SpellingDistance(city, row.foldedAsciiName));
        if (distance > allowed) continue;
        std::string label = std::string(row.name) + ", " + std::string(row.country);
        // Namesakes in one country give the same label, which is listed once.
        if (std::none_of(near.begin(), near.end(), [&](const auto& entry) { return entry.second == label; })) {
            near.emplace_back(distance, std::move(label));
        }
    }
    // A stable sort keeps the more populous place first among equal distances.
    std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    PlaceSearch search;
    for (std::size_t k = 0; k < near.size() && k < 3; ++k) search.nearNames.push_back(near[k].second);
    return search;
}

}  // namespace starchart
