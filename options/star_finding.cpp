/*
 * Turns what the user asked for with --find into STARS.DAT codes, finds the star, and points the
 * chart at it. LookUpStar gathers candidate codes from proper names, written codes and spelt
 * designations, then widens them through the cross-reference; NearStarNames gives suggestions by
 * spelling. StarOfQuery takes the first candidate that the loaded star table holds, and AimAtPoint
 * works out its bearing and types it into the setup fields, or throws with the time of rising when
 * the point is below the horizon. Both the bearing and the search for rising go through BearingAt,
 * so they agree on where the horizon lies.
 */
#include "options/star_finding.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "catalogue/naming.h"
#include "chart/chart_constants.h"
#include "chart/view_geometry.h"
#include "options/folded_name.h"
#include "options/start_settings.h"
#include "setup/normalisers.h"
#include "sky/sky_instant.h"
#include "text/number_conversions.h"

namespace starchart {

// Declared in starchart rather than in the unnamed namespace below, where the names would get
// internal linkage and no longer refer to the tables defined elsewhere. The sizes are separate
// because the tables are read as views of that many bytes, so no terminating zero is relied on.
extern const char kStarNamesTable[];
extern const std::size_t kStarNamesTable_size;
extern const char kStarDesignationsTable[];
extern const std::size_t kStarDesignationsTable_size;

namespace {

constexpr double kDegrees = 57.29577951308232;

// The Greek letters in the order of the program's table of their names.
constexpr std::string_view kGreekLetters[] = {"α", "β", "γ", "δ", "ε", "ζ", "η", "θ", "ι", "κ", "λ", "μ",
                                              "ν", "ξ", "ο", "π", "ρ", "σ", "τ", "υ", "φ", "χ", "ψ", "ω"};

// The letters as the Bright Star Catalogue and most lists abbreviate them ("alf Ori"), where
// that is not the program's own code.
constexpr std::string_view kGreekAbbreviations[] = {"alf", "bet", "gam", "del", "eps", "zet", "eta", "tet",
                                                    "iot", "kap", "lam", "mu",  "nu",  "ksi", "omi", "pi",
                                                    "rho", "sig", "tau", "ups", "phi", "chi", "psi", "ome"};

// Changes ASCII letters only. The bytes of a UTF-8 letter pass through unaltered and the length
// stays the same, which CodeOf needs as it cuts the result at byte 3.
std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

// An exact comparison, without folding: CodeOf has to raise its text to capitals before it asks.
bool IsConstellation(std::string_view abbreviation) {
    return std::any_of(ConstellationTable.begin(), ConstellationTable.end(),
                       [&](const ConstellationEntry& entry) { return entry.abbreviation == abbreviation; });
}

// "ALP", "MU ", "27 " from a word: a Greek letter's name, its code or the letter itself,
// with a component digit after it or not ("alpha2"), or a Flamsteed number.
std::optional<std::string> PrefixOf(std::string_view word) {
    // A number is padded to the three characters of a prefix: "27" gives "27 ", "5" gives "5" and
    // two blanks. Four digits or more cannot fit and are refused.
    if (!word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        if (word.size() > 3) return std::nullopt;
        std::string number(word);
        return number + std::string(3 - number.size(), ' ');
    }
    while (!word.empty() && word.back() >= '0' && word.back() <= '9') word.remove_suffix(1);
    // Any trailing digits are gone by now, so "alpha1" and "alpha2" both come out as "ALP": the
    // component is not kept.
    const std::string folded = FoldedName(word);
    // The index k is shared by three tables, so the two arrays above must have an entry for each
    // row of GreekLetterTable, in the same order.
    for (std::size_t k = 0; k < GreekLetterTable.size(); ++k) {
        const GreekLetterEntry& letter = GreekLetterTable[k];
        if (word == kGreekLetters[k] || folded == FoldedName(letter.name.view()) ||
            folded == FoldedName(letter.code.view()) || folded == kGreekAbbreviations[k]) {
            return std::string(letter.code.view()) + std::string(3 - letter.code.view().size(), ' ');
        }
    }
    return std::nullopt;
}

// The constellation's code from its abbreviation or its genitive.
std::optional<std::string> ConstellationOf(std::string_view word) {
    // Both sides are folded, so any case will do, and a genitive of several words is compared
    // whole, as "Canis Majoris".
    const std::string folded = FoldedName(word);
    for (const ConstellationEntry& entry : ConstellationTable) {
        if (folded == FoldedName(entry.abbreviation.view()) || folded == FoldedName(entry.genitive.view())) {
            return std::string(entry.abbreviation.view());
        }
    }
    return std::nullopt;
}

// A code as STARS.DAT writes it: a three-character prefix, then a constellation.
std::optional<std::string> CodeOf(std::string_view text) {
    // The size is in bytes. "α Ori" also has six, since the letter takes two in UTF-8: its prefix
    // is "α" and a blank, its constellation "ORI", and the result is "ALPORI".
    if (text.size() != 6) return std::nullopt;
    const std::string code = Upper(text);
    if (!IsConstellation(std::string_view(code).substr(3))) return std::nullopt;
    std::string_view prefix = std::string_view(code).substr(0, 3);
    while (!prefix.empty() && prefix.back() == ' ') prefix.remove_suffix(1);
    // PrefixOf pads again what was trimmed above: "27 TAU" goes in as "27" and comes back as "27
    // ", so that the joined code has its six characters.
    const auto written = PrefixOf(prefix);
    if (!written) return std::nullopt;
    return *written + code.substr(3);
}

// A designation spelt out: a prefix word, then the constellation in one or more words
// ("Alpha Canis Majoris").
std::optional<std::string> SpeltDesignation(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    // Only the first blank divides the text; what follows it goes to ConstellationOf in one piece,
    // so "Alpha Canis Majoris" splits into "Alpha" and "Canis Majoris".
    const auto blank = text.find(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    const auto prefix = PrefixOf(text.substr(0, blank));
    const auto constellation = ConstellationOf(text.substr(blank + 1));
    if (!prefix || !constellation) return std::nullopt;
    return *prefix + *constellation;
}

// The codes of the same star as code, from the bundled cross-reference of designations
// (data/star-designations.tsv: a line a star, its codes tab-separated).
std::vector<std::string> OtherCodesOf(std::string_view code) {
    std::vector<std::string> others;
    std::string_view table(kStarDesignationsTable, kStarDesignationsTable_size);
    while (!table.empty()) {
        const auto end = table.find('\n');
        const std::string_view line = table.substr(0, end);
        // The last line may lack a newline: find then gives npos and the whole rest is consumed,
        // which ends the loop.
        table.remove_prefix(end == std::string_view::npos ? table.size() : end + 1);
        // The substring search is a quick filter that spares most lines the splitting below; it
        // does not prove a match.
        if (line.empty() || line.front() == '#' || line.find(code) == std::string_view::npos) continue;
        std::vector<std::string_view> codes;
        for (std::string_view rest = line; !rest.empty();) {
            const auto tab = rest.find('\t');
            codes.push_back(rest.substr(0, tab));
            rest.remove_prefix(tab == std::string_view::npos ? rest.size() : tab + 1);
        }
        // The code must equal a whole field, not just occur inside one.
        if (std::find(codes.begin(), codes.end(), code) == codes.end()) continue;
        for (const std::string_view other : codes) {
            if (other != code) others.emplace_back(other);
        }
    }
    return others;
}

// The name is kept as written for suggestions, the folded form for comparing, and the code for the
// lookup in STARS.DAT.
struct NamedStar {
    std::string name;
    std::string folded;
    std::string code;
};

// Every proper name: the bundled table's, then the program's own.
const std::vector<NamedStar>& NamedStars() {
    // Built at the first call and kept for the rest of the run, so each name is folded once and
    // not again at every lookup.
    static const std::vector<NamedStar> named = [] {
        std::vector<NamedStar> stars;
        std::string_view table(kStarNamesTable, kStarNamesTable_size);
        while (!table.empty()) {
            const auto end = table.find('\n');
            const std::string_view line = table.substr(0, end);
            table.remove_prefix(end == std::string_view::npos ? table.size() : end + 1);
            const auto tab = line.find('\t');
            if (line.empty() || line.front() == '#' || tab == std::string_view::npos) continue;
            const std::string_view name = line.substr(0, tab);
            // Six characters after the tab are the code; anything further on the line is ignored.
            stars.push_back({std::string(name), FoldedName(name), std::string(line.substr(tab + 1, 6))});
        }
        for (const ProperNameEntry& entry : ProperNameTable) {
            stars.push_back(
                {std::string(entry.name.view()), FoldedName(entry.name.view()), std::string(entry.code.view())});
        }
        return stars;
    }();
    return named;
}

// One name can yield several codes, when the two tables code the star differently. They keep the
// order of NamedStars, so the bundled table's code is tried first.
std::vector<std::string> CodesOfName(std::string_view name) {
    const std::string folded = FoldedName(name);
    std::vector<std::string> codes;
    for (const NamedStar& star : NamedStars()) {
        if (star.folded == folded && std::find(codes.begin(), codes.end(), star.code) == codes.end()) {
            codes.push_back(star.code);
        }
    }
    return codes;
}

// Records are numbered from 1 to starCount inclusive. The pointer leads into stars, so it is good
// only as long as that table is.
const StarRecord* FindStar(const StarTable& stars, std::string_view code) {
    for (std::int32_t index = 1; index <= stars.starCount(); ++index) {
        if (stars[index].code == code) return &stars[index];
    }
    return nullptr;
}

// The direction's hour angle, as the projection turns it, at the given sidereal offset.
StarBearing BearingAt(const SkyDirection& star, const ViewGeometry& geometry, double siderealOffset) {
    // Positive here means east of the meridian, as the sine below shows. One subtraction is enough
    // when both angles lie from 0 to a full turn.
    double hourAngle = star.rightAscension + siderealOffset;
    if (hourAngle >= kTwoPi) hourAngle -= kTwoPi;
    const double cd = std::cos(star.declination);
    const double sd = std::sin(star.declination);
    const double east = std::sin(hourAngle) * cd;
    const double b = std::cos(hourAngle) * cd;
    // On the meridian the hour angle is 0. With latitude 40 and declination 20, north is sin(-20°)
    // and up is cos(20°): azimuth 180, altitude 70.
    const double north = sd * geometry.cosLatitude - b * geometry.sinLatitude;
    const double up = b * geometry.cosLatitude + sd * geometry.sinLatitude;
    double azimuth = std::atan2(east, north) * kDegrees;
    if (azimuth < 0) azimuth += 360;
    // Rounding can carry up just past 1 for a point at the zenith, and asin would then give NaN;
    // hence the clamp.
    return {azimuth, std::asin(std::clamp(up, -1.0, 1.0)) * kDegrees};
}

// Takes minutes from midnight, which may run into the next day: 1490 is hour 24, wrapped to 0, and
// reads "12:50 AM". 750 reads "12:30 PM". Negative minutes are not provided for.
std::string ClockText(int minutes) {
    const int hour = minutes / 60 % 24;
    const int minute = minutes % 60;
    const int shown = hour % 12 == 0 ? 12 : hour % 12;
    return std::to_string(shown) + ":" + (minute < 10 ? "0" : "") + std::to_string(minute) +
           (hour < 12 ? " AM" : " PM");
}

}  // namespace

// The order of the codes matters: StarOfQuery takes the first that the star table holds, and names
// the first of all in its refusal. A query that is returned has at least one code.
std::optional<StarQuery> LookUpStar(std::string_view name) {
    StarQuery query{std::string(name), CodesOfName(name)};
    auto add = [&](const std::optional<std::string>& code) {
        if (code && std::find(query.codes.begin(), query.codes.end(), *code) == query.codes.end()) {
            query.codes.push_back(*code);
        }
    };
    add(CodeOf(name));
    add(SpeltDesignation(name));
    if (query.codes.empty()) return std::nullopt;
    // Then the star's other codes: a catalogue may code by its Greek letter a star asked for
    // by its Flamsteed number, or the other way round.
    for (std::size_t k = 0; k < query.codes.size(); ++k) {
        // The list grows while it is walked, so codes found through other codes are followed too.
        // It ends because add refuses duplicates and the table is finite. An index is used since
        // push_back may move the elements.
        for (const std::string& other : OtherCodesOf(query.codes[k])) add(other);
    }
    return query;
}

std::vector<std::string> NearStarNames(std::string_view name) {
    const std::string folded = FoldedName(name);
    // One slip is allowed for each four bytes of the folded name, and at least one: a name of 10
    // allows 2, a name of 3 allows 1.
    const std::size_t allowed = std::max<std::size_t>(1, folded.size() / 4);
    std::vector<std::pair<std::size_t, std::string>> near;
    for (const NamedStar& star : NamedStars()) {
        const std::size_t distance = SpellingDistanceUpTo(folded, star.folded, allowed);
        if (distance > allowed) continue;
        // A name that stands in both tables is suggested once.
        if (std::none_of(near.begin(), near.end(), [&](const auto& entry) { return entry.second == star.name; })) {
            near.emplace_back(distance, star.name);
        }
    }
    // Stable, so names at an equal distance stay in table order.
    std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> names;
    for (std::size_t k = 0; k < near.size() && k < 3; ++k) names.push_back(near[k].second);
    return names;
}

SkyDirection DirectionOf(const StarRecord& star) { return {star.rightAscension, star.declination}; }

StarBearing BearingOf(const StarRecord& star, const ObserverValues& values) {
    return BearingOf(DirectionOf(star), values);
}

StarBearing BearingOf(const SkyDirection& star, const ObserverValues& values) {
    const ViewGeometry geometry = ViewGeometryOf(values);
    return BearingAt(star, geometry, geometry.siderealOffset);
}

std::optional<int> MinutesUntilRising(const StarRecord& star, const ObserverValues& values) {
    return MinutesUntilRising(DirectionOf(star), values);
}

// Gives the first whole minute at which the altitude is 0 or more, not a crossing of the horizon:
// for a star already up and staying up it gives 1. AimAtPoint therefore asks only for a point that
// is below.
std::optional<int> MinutesUntilRising(const SkyDirection& star, const ObserverValues& values) {
    const ViewGeometry geometry = ViewGeometryOf(values);
    // The clock's offset falls by a day's turn every 24 hours and by a year's turn every
    // 365.25 days.
    const double perMinute = kTwoPi / 1440 * (1 + 1 / 365.25);
    for (int minutes = 1; minutes <= 1440; ++minutes) {
        // fmod keeps the sign of its first argument, so a negative remainder is lifted by a turn
        // before BearingAt adds the right ascension.
        double offset = std::fmod(geometry.siderealOffset - perMinute * minutes, kTwoPi);
        if (offset < 0) offset += kTwoPi;
        if (BearingAt(star, geometry, offset).altitude >= 0) return minutes;
    }
    return std::nullopt;
}

// code is written only when a star is found. The refusal reads codes.front(), so the query must
// not be empty; LookUpStar returns none that is.
const StarRecord& StarOfQuery(const StarQuery& query, const StarTable& stars, std::string& code) {
    for (const std::string& candidate : query.codes) {
        if (const StarRecord* star = FindStar(stars, candidate)) {
            code = candidate;
            return *star;
        }
    }
    throw StartOptionError{"--find '" + query.asked + "': STARS.DAT has no star " + query.codes.front() +
                           " (--find Betelgeuse, --find ALPORI, --find 'alpha ori')"};
}

void AimAtStar(const StarQuery& query, const StarTable& stars, SetupFields& fields, ObserverValues& values,
               const date::time_zone* clock) {
    std::string code;
    const StarRecord& star = StarOfQuery(query, stars, code);
    AimAtPoint(star, "--find '" + query.asked + "'", code, "--time '2027-03-14 21:30' --find Sirius", fields, values,
               clock);
}

// The refusal is thrown before any field or value is changed, so a caller that catches it still
// has its former setup. An altitude of exactly 0 is accepted.
void AimAtPoint(const StarRecord& point, const std::string& asked, const std::string& what, const std::string& example,
                SetupFields& fields, ObserverValues& values, const date::time_zone* clock) {
    const StarBearing direction = BearingOf(point, values);
    if (direction.altitude < 0) {
        const auto minutes = MinutesUntilRising(point, values);
        std::string message = asked + ": " + what + " is " + FormatFixed(-direction.altitude, 0, 1) +
                              " degrees below the horizon at ";
        if (clock != nullptr) {
            // The setup's fields may hold Greenwich time for a zone they have no label for:
            // the user reads the place's own clock, named.
            const date::sys_seconds instant = date::sys_days{date::year(FullYear(values.year)) / values.month /
                                                             values.day} +
                                              std::chrono::hours(values.hour + values.zoneHours) +
                                              std::chrono::minutes(values.minute);
            // Adding zoneHours turned the setup's time into UTC, and durations carry over
            // midnight: 21:30 with zoneHours 5 is 02:30 UTC on the next day. The zone then
            // converts it to the local clock.
            const date::zoned_seconds then(clock, instant);
            message += date::format("%H:%M %Z on %Y-%m-%d", then) + " (" + std::string(clock->name()) + " time)";
            if (minutes) {
                // Converted on its own, so a change to or from summer time before the rising shows
                // in both the hour and the abbreviation.
                const date::zoned_seconds rise(clock, instant + std::chrono::minutes(*minutes));
                // Days are compared on the local clock; the UTC date may change at another moment.
                const bool nextDay = date::floor<date::days>(rise.get_local_time()) !=
                                     date::floor<date::days>(then.get_local_time());
                message += "; it rises at about " + date::format("%H:%M %Z", rise) + (nextDay ? " the next day" : "");
            }
        } else {
            message += std::string(fields.timeText.view()) + " " + std::string(fields.zoneText.view()) + " on " +
                       std::string(fields.dateText.view());
            if (minutes) {
                // Left unwrapped past 1440 so that the next line can tell the next day: 21:30 and
                // 200 minutes make 1290 + 200 = 1490.
                const int rise = values.hour * 60 + values.minute + *minutes;
                message += "; it rises at about " + ClockText(rise) + (rise >= 1440 ? " the next day" : "");
            }
        }
        if (!minutes) {
            message += " and does not rise that day at latitude " + std::string(fields.latitudeText.view());
        }
        throw StartOptionError{message + " (" + example + ")"};
    }
    // Typed as the menu takes them: the azimuth's field holds five characters, the
    // altitude's four.
    fields.azimuthText = TypedNumber(direction.azimuth, CapacityOf(&SetupFields::azimuthText));
    NormaliseAzimuth(fields, values);
    fields.altitudeText = TypedNumber(direction.altitude, CapacityOf(&SetupFields::altitudeText));
    NormaliseAltitude(fields, values);
}

}  // namespace starchart
