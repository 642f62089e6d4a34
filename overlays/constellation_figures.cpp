/*
 * Reads a text table of constellation figures into numbered constellations and lines, then fits
 * those lines to a star catalogue. Parsing resolves each line's abbreviation to an index as it
 * goes, so a name row has to come before the line rows that use it. Placing takes two passes: the
 * first matches ends to catalogue stars and collects how far each star lies from the table's
 * place, and the second moves the unmatched ends by the median of those shifts. Malformed text
 * throws, while an end without a star is an ordinary case.
 */
#include "overlays/constellation_figures.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <unordered_map>

namespace starchart {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
// A catalogue star stands for an end when its code is the end's, its magnitude within this
// (the catalogue keeps one decimal) and it is the nearest such star within the distance
// below, which allows any equinox from 1950 to 2050.
constexpr double kMagnitudeTolerance = 0.06;
constexpr double kMatchRadius = 3.0 * kDegree;

// The fields are views into the line, so they last only as long as the text being parsed. A run of
// blanks counts as one separator.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        std::size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
        // Blanks at the end of a line leave end equal to at. Dropping that empty field matters
        // because the parser calls front() on the first field without testing it.
        if (end > at) fields.push_back(line.substr(at, end - at));
        at = end;
    }
    return fields;
}

double Number(std::string_view text, int lineNumber) {
    // std::from_chars takes a minus sign but no plus, so "+12.5" has to be read as "12.5".
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // std::from_chars stops at the first character it cannot use. Without the test on end, "1.5x"
    // would pass as 1.5.
    if (error != std::errc() || end != text.data() + text.size()) {
        throw std::invalid_argument("figures line " + std::to_string(lineNumber) +
                                    ": not a number: " + std::string(text));
    }
    return value;
}

// Reads four fields from first on: code, magnitude, right ascension and declination, the last two
// in degrees. The caller must have checked that they exist.
FigureEnd End(const std::vector<std::string_view>& fields, std::size_t first, int lineNumber) {
    std::string code(fields[first]);
    // Blanks separate the fields, so a blank inside a code is written as an underscore in the
    // table.
    std::replace(code.begin(), code.end(), '_', ' ');
    if (code.size() != 6) {
        throw std::invalid_argument("figures line " + std::to_string(lineNumber) + ": a code has six characters");
    }
    FigureEnd end;
    end.code = code;
    end.magnitude = Number(fields[first + 1], lineNumber);
    end.place = {Number(fields[first + 2], lineNumber) * kDegree, Number(fields[first + 3], lineNumber) * kDegree};
    return end;
}

// Takes a copy because nth_element reorders it. An even count gives the upper of the two middle
// values (of four, the third smallest), and no values give 0, so nothing is moved when no end
// matched.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The right ascension difference brought into -pi to pi.
double Turned(double difference) { return std::remainder(difference, 2 * std::numbers::pi); }

}  // namespace

ConstellationFigures ParseConstellationFigures(std::string_view text) {
    ConstellationFigures figures;
    std::unordered_map<std::string, std::uint8_t> indexOf;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        const std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        // Counted before blank lines and remarks are skipped, so the number in an error is the
        // line's place in the text.
        ++lineNumber;
        const std::vector<std::string_view> fields = Fields(line);
        if (fields.empty() || fields[0].front() == '#') continue;
        if (fields[0] == "name" && fields.size() >= 3) {
            std::string name(fields[2]);
            // Rejoins a name of several words with single spaces: "name CVn Canes Venatici" gives
            // "Canes Venatici".
            for (std::size_t i = 3; i < fields.size(); ++i) name += " " + std::string(fields[i]);
            if (figures.constellations.size() >= 255) throw std::invalid_argument("figures: too many constellations");
            // The index has to fit in eight bits, hence the limit above. If an abbreviation is
            // named again, later lines go to the newer entry and earlier ones keep the old.
            indexOf[std::string(fields[1])] = static_cast<std::uint8_t>(figures.constellations.size());
            figures.constellations.push_back({std::string(fields[1]), name});
        } else if (fields[0] == "line" && fields.size() == 10) {
            const auto found = indexOf.find(std::string(fields[1]));
            if (found == indexOf.end()) {
                throw std::invalid_argument("figures line " + std::to_string(lineNumber) +
                                            ": no name line before for " + std::string(fields[1]));
            }
            // The ten fields are the keyword, the abbreviation and four for each end, which puts
            // the ends at 2 and 6.
            figures.lines.push_back({found->second, {End(fields, 2, lineNumber), End(fields, 6, lineNumber)}});
        } else {
            throw std::invalid_argument("figures line " + std::to_string(lineNumber) + ": neither a name nor a line");
        }
    }
    return figures;
}

// Parsed on the first call and shared by later ones. If parsing throws, the next call tries again.
const ConstellationFigures& BundledConstellationFigures() {
    static const ConstellationFigures figures = ParseConstellationFigures(kConstellationFiguresText);
    return figures;
}

std::vector<PlacedLine> PlaceFigures(const ConstellationFigures& figures, const StarTable& stars) {
    // One pass over the catalogue for the codes the figures name.
    std::unordered_map<std::string_view, std::vector<std::int32_t>> slotsOf;
    // The keys are views of the figures' codes. An end whose code is already present leaves that
    // entry alone, so ends with the same code share one list.
    for (const FigureLine& line : figures.lines) {
        for (const FigureEnd& end : line.ends) slotsOf.try_emplace(end.code.view());
    }
    // Slots count from 1, which leaves 0 free to mean that no star was found.
    for (std::int32_t slot = 1; slot <= stars.starCount(); ++slot) {
        const auto found = slotsOf.find(stars[slot].code.view());
        if (found != slotsOf.end()) found->second.push_back(slot);
    }

    auto matchOf = [&](const FigureEnd& end) -> std::int32_t {
        std::int32_t best = 0;
        double bestAngle = kMatchRadius;
        // The lookup cannot fail, as the code of each end was entered above, if only with an empty
        // list.
        for (const std::int32_t slot : slotsOf.find(end.code.view())->second) {
            const StarRecord& star = stars[slot];
            // Written as a negated comparison so that a magnitude that is not a number is refused
            // too.
            if (!(std::fabs(star.magnitude - end.magnitude) <= kMagnitudeTolerance)) continue;
            const double angle = AngleBetween(end.place, {star.rightAscension, star.declination});
            // Strictly less, so a star exactly at the match radius is not taken, and of two
            // equally near stars the lower slot stays.
            if (angle < bestAngle) {
                best = slot;
                bestAngle = angle;
            }
        }
        return best;
    };

    std::vector<PlacedLine> placed;
    placed.reserve(figures.lines.size());
    std::vector<double> raShifts, decShifts;
    for (const FigureLine& line : figures.lines) {
        PlacedLine p;
        p.constellation = line.constellation;
        for (int e = 0; e < 2; ++e) {
            p.stars[e] = matchOf(line.ends[e]);
            if (p.stars[e] != 0) {
                const StarRecord& star = stars[p.stars[e]];
                p.ends[e] = {star.rightAscension, star.declination};
                // Without the turn, a star at 0.01 and a place at 6.27 would count as -6.26 apart
                // instead of about 0.02, and spoil the median.
                raShifts.push_back(Turned(star.rightAscension - line.ends[e].place.rightAscension));
                decShifts.push_back(star.declination - line.ends[e].place.declination);
            }
        }
        placed.push_back(p);
    }
    // Needs the shifts of all matched ends, hence the second loop. A median keeps a few wrong
    // matches from dragging the rest along.
    const double raShift = Median(raShifts), decShift = Median(decShifts);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        for (int e = 0; e < 2; ++e) {
            if (placed[i].stars[e] != 0) continue;
            const SkyDirection& own = figures.lines[i].ends[e].place;
            // fmod keeps the sign of its first argument, so a negative result still needs one turn
            // added.
            double ra = std::fmod(own.rightAscension + raShift, 2 * std::numbers::pi);
            if (ra < 0) ra += 2 * std::numbers::pi;
            placed[i].ends[e] = {ra,
                                 std::clamp(own.declination + decShift, -std::numbers::pi / 2, std::numbers::pi / 2)};
        }
    }
    return placed;
}

}  // namespace starchart
