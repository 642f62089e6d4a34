/*
 * Turns the text of the bundled table into objects, finds one by name and computes where each is
 * seen at an instant. ReadDeepSkyTable checks each line and converts degrees to radians;
 * DeepSkyCatalogue keeps the result for the life of the program. FindDeepSkyObject returns an
 * index into the vector it was given, and ApparentPlaces returns its places in the same order, so
 * one index serves both.
 */
#include "sky/deep_sky.h"

#include <erfa.h>

#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "text/split.h"

namespace starchart {

extern const char kDeepSkyTable[];
extern const std::size_t kDeepSkyTable_size;

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

// The number must fill the whole text: "12.5x" stops at the x and is refused, as is an empty
// column, so callers test optional columns for emptiness first.
bool ReadNumber(std::string_view text, double& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}

// For an unknown letter the returned kind is only a filler; the caller must look at known.
DeepSkyKind KindOf(std::string_view letter, bool& known) {
    known = true;
    if (letter == "G") return DeepSkyKind::Galaxy;
    if (letter == "O") return DeepSkyKind::OpenCluster;
    if (letter == "C") return DeepSkyKind::GlobularCluster;
    if (letter == "N") return DeepSkyKind::Nebula;
    if (letter == "P") return DeepSkyKind::PlanetaryNebula;
    known = false;
    return DeepSkyKind::OpenCluster;
}

// A name as the finder compares names: ASCII letters in lower case and digits, nothing else,
// so that "M 31", "m31" and "M-31" are one.
std::string Folded(std::string_view name) {
    std::string folded;
    for (const char c : name) {
        if (c >= 'A' && c <= 'Z') folded += static_cast<char>(c - 'A' + 'a');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) folded += c;
    }
    return folded;
}

}  // namespace

std::vector<DeepSkyObject> ReadDeepSkyTable(std::string_view text) {
    std::vector<DeepSkyObject> objects;
    int lineNumber = 0;
    for (std::string_view line : SplitAt(text, '\n')) {
        // Counted before blank and '#' lines are skipped, so that the number in the error is the
        // line's place in the text.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        const std::vector<std::string_view> fields = SplitAt(line, '\t');
        auto refuse = [&] {
            throw std::invalid_argument("deep-sky table, line " + std::to_string(lineNumber) +
                                        ": not of the form "
                                        "designation, other, kind, ra, dec, magnitude, major, minor, angle, names");
        };
        // The count comes first, because the indexes 0 to 9 below rely on it; refuse always
        // throws.
        if (fields.size() != 10 || fields[0].empty()) refuse();
        DeepSkyObject object;
        object.designation = fields[0];
        object.other = fields[1];
        bool known = false;
        object.kind = KindOf(fields[2], known);
        double ra = 0, dec = 0;
        // Right ascension 360 is refused, being the same as 0, while both poles are allowed. A
        // column of 10.68 degrees is stored as about 0.1864 radians.
        if (!known || !ReadNumber(fields[3], ra) || !ReadNumber(fields[4], dec) || ra < 0 || ra >= 360 ||
            std::abs(dec) > 90) {
            refuse();
        }
        object.rightAscension = ra * kRadiansPerDegree;
        object.declination = dec * kRadiansPerDegree;
        // Zero is a real magnitude, so a missing one is told by the flag and not by the value.
        object.hasMagnitude = !fields[5].empty();
        if (object.hasMagnitude && !ReadNumber(fields[5], object.magnitude)) refuse();
        double angle = 0;
        if ((!fields[6].empty() && !ReadNumber(fields[6], object.majorAxis)) ||
            (!fields[7].empty() && !ReadNumber(fields[7], object.minorAxis)) ||
            (!fields[8].empty() && !ReadNumber(fields[8], angle)) || object.majorAxis < 0 || object.minorAxis < 0) {
            refuse();
        }
        object.angle = angle * kRadiansPerDegree;
        if (!fields[9].empty()) {
            for (const std::string_view name : SplitAt(fields[9], ';')) object.names.emplace_back(name);
        }
        objects.push_back(std::move(object));
    }
    return objects;
}

const std::vector<DeepSkyObject>& DeepSkyCatalogue() {
    // Built on the first call; if the reading throws, nothing is kept and the next call tries
    // again.
    static const std::vector<DeepSkyObject> objects = ReadDeepSkyTable(
        std::string_view(kDeepSkyTable, kDeepSkyTable_size));
    return objects;
}

std::string DeepSkyName(const DeepSkyObject& object) {
    if (object.names.empty()) return object.designation;
    return object.designation + " (" + object.names.front() + ")";
}

std::optional<std::size_t> FindDeepSkyObject(const std::vector<DeepSkyObject>& objects, std::string_view name) {
    std::string folded = Folded(name);
    if (folded.empty()) return std::nullopt;
    // "Messier 31" is M31.
    if (folded.starts_with("messier") && folded.size() > 7 && folded[7] >= '0' && folded[7] <= '9') {
        folded = "m" + folded.substr(7);
    }
    // All designations and numbers are tried before any common name, so a common name never hides
    // a designation further down the table.
    for (std::size_t k = 0; k < objects.size(); ++k) {
        if (Folded(objects[k].designation) == folded ||
            (!objects[k].other.empty() && Folded(objects[k].other) == folded))
            return k;
    }
    for (std::size_t k = 0; k < objects.size(); ++k) {
        for (const std::string& common : objects[k].names) {
            if (Folded(common) == folded) return k;
        }
    }
    return std::nullopt;
}

std::vector<ApparentPlace> ApparentPlaces(const SkyInstant& instant, const std::vector<DeepSkyObject>& objects) {
    // The Earth's place and motion, precession and nutation once; then each object is
    // turned into the intermediate frame of the instant, whose origin lies the equation of
    // the origins from the true equinox.
    eraASTROM astrom{};
    double equationOfOrigins = 0;
    eraApci13(instant.tt1, instant.tt2, &astrom, &equationOfOrigins);
    std::vector<ApparentPlace> places;
    places.reserve(objects.size());
    for (const DeepSkyObject& object : objects) {
        double ri = 0, di = 0;
        // The four zeros are proper motion in both coordinates, parallax and radial velocity,
        // which the table does not give.
        eraAtciq(object.rightAscension, object.declination, 0, 0, 0, 0, &astrom, &ri, &di);
        // The difference can leave the circle: 6.280 less -0.006 is 6.286, which eraAnp brings
        // back to about 0.003.
        places.push_back({eraAnp(ri - equationOfOrigins), di});
    }
    return places;
}

}  // namespace starchart
