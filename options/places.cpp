#include "options/places.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "options/folded_name.h"
#include "text/split.h"

namespace starchart {

extern const char kPlacesTable[];
extern const std::size_t kPlacesTable_size;

namespace {

// The table comes compact (tools/make-places --compact), every name folded when it was
// written: countries ("=c": name, then its folded names after tabs and "|"), provinces
// ("=p", likewise), zones ("=z") and regions ("=r": country, province or nothing, zone), then
// a line for each place, most populous first: five digits for its region and place (and
// whether folded names follow), its name, and "|" before each folded name it also goes by. Only the lists are read into
// memory; the places are searched where they lie.
struct Named {
    std::string_view name;
    std::string_view keys;  // folded names, "|" between them
};

struct Region {
    std::size_t country = 0, zone = 0;
    std::size_t province = kNoProvince;
    static constexpr std::size_t kNoProvince = static_cast<std::size_t>(-1);
};

struct Table {
    std::vector<Named> countries, provinces;
    std::vector<std::string_view> zones;
    std::vector<Region> regions;
    std::string_view places;      // the places' lines
    std::size_t longestName = 0;  // bytes of the longest folded name
};

// The digits of the places' numbers: printable ASCII less the blank, the three characters
// that begin a comment, a list's line and a folded name, and the backslash: 90, an even base.
constexpr std::size_t kPlaceDigits = 5;
constexpr int kLatitudes = 1801, kLongitudes = 3600;  // tenths of a degree
constexpr int kDigitBase = 0x7F - 0x21 - 4;
static_assert(kDigitBase % 2 == 0);

constexpr std::array<std::uint8_t, 256> kDigitValues = [] {
    std::array<std::uint8_t, 256> values{};
    std::uint8_t value = 0;
    for (int c = 0x21; c < 0x7F; ++c) {
        if (c != '#' && c != '=' && c != '\\' && c != '|') values[static_cast<std::size_t>(c)] = value++;
    }
    return values;
}();

int DigitValue(char c) { return kDigitValues[static_cast<unsigned char>(c)]; }

std::size_t Index(std::string_view text) {
    std::size_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The next field of a list's line, up to a tab or the end.
std::string_view NextField(std::string_view& line) {
    const auto tab = line.find('\t');
    const std::string_view field = line.substr(0, tab);
    line.remove_prefix(tab == std::string_view::npos ? line.size() : tab + 1);
    return field;
}

const Table& Places() {
    static const Table table = [] {
        Table read;
        std::string_view text(kPlacesTable, kPlacesTable_size);
        while (!text.empty() && (text.front() == '#' || text.front() == '=')) {
            const auto end = text.find('\n');
            std::string_view line = text.substr(0, end);
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
            if (line.front() == '#') {
                if (const auto at = line.find("longest name "); at != std::string_view::npos) {
                    read.longestName = Index(line.substr(at + 13));
                }
                continue;
            }
            const std::string_view kind = NextField(line);
            if (kind == "=c" || kind == "=p") {
                const std::string_view name = NextField(line);
                (kind == "=c" ? read.countries : read.provinces).push_back({name, NextField(line)});
            } else if (kind == "=z") {
                read.zones.push_back(NextField(line));
            } else if (kind == "=r") {
                Region region;
                region.country = Index(NextField(line));
                const std::string_view province = NextField(line);
                if (!province.empty()) region.province = Index(province);
                region.zone = Index(NextField(line));
                read.regions.push_back(region);
            }
        }
        read.places = text;
        return read;
    }();
    return table;
}

bool HasKey(std::string_view keys, std::string_view folded) {
    for (;;) {
        const auto bar = keys.find('|');
        if (keys.substr(0, bar) == folded) return true;
        if (bar == std::string_view::npos) return false;
        keys.remove_prefix(bar + 1);
    }
}

// A place's line: five digits, its name as written, then "|" before each folded name.
struct Line {
    std::string_view text;

    std::string_view name() const {
        const std::string_view rest = text.substr(kPlaceDigits);
        return rest.substr(0, rest.find('|'));
    }
    // Whether folded names follow: the number's last bit, which is its last digit's, the base
    // being even.
    bool hasKeys() const { return DigitValue(text[kPlaceDigits - 1]) % 2 == 1; }
    // The folded names, each after a "|".
    std::string_view keys() const {
        const auto bar = hasKeys() ? text.find('|', kPlaceDigits) : std::string_view::npos;
        return bar == std::string_view::npos ? std::string_view() : text.substr(bar);
    }
    // The region and place: (region * kLatitudes + north) * kLongitudes + east.
    std::uint64_t located() const {
        std::uint64_t value = 0;
        for (std::size_t k = 0; k < kPlaceDigits; ++k) value = value * kDigitBase + DigitValue(text[k]);
        return value / 2;
    }
};

// Calls visit(line) for every place, most populous first, until it returns false.
template <typename Visit>
void ForEachPlace(Visit visit) {
    const std::string_view places = Places().places;
    const char* at = places.data();
    const char* const end = at + places.size();
    while (at < end) {
        const void* found = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
        const char* const stop = found != nullptr ? static_cast<const char*>(found) : end;
        const std::size_t size = static_cast<std::size_t>(stop - at);
        if (size > kPlaceDigits && !visit(Line{std::string_view(at, size)})) return;
        at = stop + 1;
    }
}

// Whether the place goes by the folded name: its own name with A to Z lowered, else one of
// its folded names. Most places differ at the first letter, so that is looked at first.
bool GoesBy(const Line& place, std::string_view folded) {
    const std::string_view text = place.text;
    std::size_t k = 0;
    for (; kPlaceDigits + k < text.size(); ++k) {
        const char written = text[kPlaceDigits + k];
        if (written == '|') break;
        const char lowered = written >= 'A' && written <= 'Z' ? static_cast<char>(written - 'A' + 'a') : written;
        if (k >= folded.size() || lowered != folded[k]) {
            k = std::string_view::npos;
            break;
        }
    }
    if (k == folded.size()) return true;
    if (!place.hasKeys()) return false;
    const auto bar = text.find('|', kPlaceDigits);
    if (bar == std::string_view::npos) return false;
    const char* at = text.data() + bar;
    const char* const end = text.data() + text.size();
    while (at < end) {
        ++at;  // the "|"
        const void* next = std::memchr(at, '|', static_cast<std::size_t>(end - at));
        const char* const stop = next != nullptr ? static_cast<const char*>(next) : end;
        if (static_cast<std::size_t>(stop - at) == folded.size() &&
            std::memcmp(at, folded.data(), folded.size()) == 0) {
            return true;
        }
        at = stop;
    }
    return false;
}

// Whether the place may go by the folded name, as cheaply as can be told: its own name's first
// letter is the name's, or it has folded names. Most places are passed over by that alone.
inline bool MayGoBy(const Line& place, std::string_view folded) {
    const char written = place.text[kPlaceDigits];
    const char lowered = written >= 'A' && written <= 'Z' ? static_cast<char>(written - 'A' + 'a') : written;
    return (!folded.empty() && lowered == folded.front()) || place.hasKeys();
}

const Region* RegionOf(const Line& place) {
    const std::size_t region = place.located() / kLongitudes / kLatitudes;
    const Table& table = Places();
    if (region >= table.regions.size()) return nullptr;
    const Region& found = table.regions[region];
    if (found.country >= table.countries.size() || found.zone >= table.zones.size()) return nullptr;
    if (found.province != Region::kNoProvince && found.province >= table.provinces.size()) return nullptr;
    return &found;
}

// Whether a qualifier names the place's country (by name, code or another name it goes by)
// or its state or province.
bool Qualifies(const Region& region, std::string_view folded) {
    const Table& table = Places();
    if (HasKey(table.countries[region.country].keys, folded)) return true;
    return region.province != Region::kNoProvince && HasKey(table.provinces[region.province].keys, folded);
}

Place PlaceOf(const Line& line, const Region& region) {
    const Table& table = Places();
    const std::uint64_t located = line.located();
    const int east = static_cast<int>(located % kLongitudes);
    const int north = static_cast<int>(located / kLongitudes % kLatitudes);
    Place place;
    place.name = std::string(line.name());
    if (region.province != Region::kNoProvince) place.province = std::string(table.provinces[region.province].name);
    place.country = std::string(table.countries[region.country].name);
    place.latitude = north / 10.0 - 90;
    place.longitude = east / 10.0 - 180;
    place.zone = std::string(table.zones[region.zone]);
    return place;
}

// The places spelt nearly as the folded name: a slip allowed for every four letters, the
// nearest first and of those the most populous, at most three.
std::vector<std::string> NearNames(std::string_view city) {
    constexpr std::size_t kNearNames = 3;
    std::size_t bound = std::max<std::size_t>(1, city.size() / 4);
    std::vector<std::pair<std::size_t, Line>> near;  // nearest first
    std::string own;
    ForEachPlace([&](const Line& line) {
        own.assign(line.name());
        for (char& c : own) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        std::size_t distance = SpellingDistanceUpTo(city, own, bound);
        for (std::string_view keys = line.keys(); distance > 0 && !keys.empty();) {
            keys.remove_prefix(1);  // the "|"
            const auto bar = keys.find('|');
            distance = std::min(distance, SpellingDistanceUpTo(city, keys.substr(0, bar), bound));
            keys.remove_prefix(bar == std::string_view::npos ? keys.size() : bar);
        }
        if (distance > bound) return true;
        const auto later = std::upper_bound(near.begin(), near.end(), distance,
                                            [](std::size_t d, const auto& entry) { return d < entry.first; });
        near.insert(later, {distance, line});
        if (near.size() > kNearNames) near.pop_back();
        // Once three are found, a later place comes before one of them only by being nearer
        // than the farthest: ties go to the more populous, found first.
        if (near.size() == kNearNames) {
            if (near.back().first == 0) return false;
            bound = near.back().first - 1;
        }
        return true;
    });
    std::vector<std::string> names;
    for (const auto& [distance, line] : near) {
        if (const Region* region = RegionOf(line)) {
            std::string label = PlaceLabel(PlaceOf(line, *region));
            if (std::find(names.begin(), names.end(), label) == names.end()) names.push_back(std::move(label));
        }
    }
    return names;
}

}  // namespace

std::string PlaceLabel(const Place& place) {
    std::string label = place.name;
    if (!place.province.empty()) label += ", " + place.province;
    return label + ", " + place.country;
}

std::size_t LongestPlaceName() { return Places().longestName; }

PlaceSearch FindPlace(std::string_view name) {
    PlaceSearch search;
    const std::string whole = FoldedName(name);
    if (whole.empty()) return search;
    // The whole name first ("Washington, D.C." is one city), then the words before the first
    // comma as the city and each part after it as its state, province or country.
    std::vector<std::string> parts;
    for (std::string_view part : SplitAt(name, ',')) parts.push_back(FoldedName(part));
    const std::size_t longest = LongestPlaceName();
    // A city, a province and a country at most, each no longer than the table's longest name:
    // anything else can be no place, and is not compared with every place's names.
    if (parts.size() > 3 ||
        std::any_of(parts.begin(), parts.end(), [&](const std::string& part) { return part.size() > longest; })) {
        search.tooLong = true;
        return search;
    }
    // One pass over the places for both readings: the whole name's namesakes, and the first
    // place of the city's name that its state or country names.
    constexpr std::size_t kNamesakes = 3;
    const bool wholeFits = whole.size() <= longest;
    const bool qualified = parts.size() > 1 && !parts[0].empty();
    const std::vector<std::string> qualifiers(parts.begin() + 1, parts.end());
    std::vector<Place> wholeFound;
    std::optional<Place> qualifiedFound;
    ForEachPlace([&](const Line& line) {
        if (wholeFits && MayGoBy(line, whole) && GoesBy(line, whole)) {
            if (const Region* region = RegionOf(line)) wholeFound.push_back(PlaceOf(line, *region));
        } else if (qualified && !qualifiedFound && wholeFound.empty() && MayGoBy(line, parts[0]) &&
                   GoesBy(line, parts[0])) {
            const Region* region = RegionOf(line);
            if (region != nullptr && std::all_of(qualifiers.begin(), qualifiers.end(),
                                                 [&](const std::string& part) { return Qualifies(*region, part); })) {
                qualifiedFound = PlaceOf(line, *region);
            }
        }
        return wholeFound.size() <= kNamesakes;
    });
    if (!wholeFound.empty()) {
        search.place = std::move(wholeFound.front());
        search.namesakes.assign(std::make_move_iterator(wholeFound.begin() + 1),
                                std::make_move_iterator(wholeFound.end()));
        return search;
    }
    if (qualifiedFound) {
        search.place = std::move(qualifiedFound);
        return search;
    }
    if (!parts[0].empty()) search.nearNames = NearNames(parts[0]);
    return search;
}

}  // namespace starchart
