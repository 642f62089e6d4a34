#include "telescope/apparent_place.h"

#include <erfa.h>
#include <erfam.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace starchart {

extern const char kBundledStarPlaces[];
extern const std::size_t kBundledStarPlaces_size;

namespace {

// The catalogue's own conversions of its columns, so that a record and a line of the places
// table meet on the same numbers.
constexpr double kFileRadiansPerHour = 0.2617993878;
constexpr double kFileRadiansPerDegree = 0.0174532925;
// The bundled catalogue's frame (tools/starcat/build.py): mean equinox of 2026.0, right
// ascensions 3.2 minutes of time less.
constexpr double kBundledEquinoxYear = 2026.0;
constexpr double kBundledShiftRadians = 3.2 / 60.0 * ERFA_D2PI / 24.0;
constexpr double kMasToRadians = ERFA_DAS2R / 1000.0;

struct PlaceRow {
    std::string_view code;
    double rightAscension = 0;  // as the record's reader gives the file's columns
    double declination = 0;
    CataloguePlace place;
};

double Digits(std::string_view text) {
    double value = 0;
    for (char c : text) value = value * 10 + (c - '0');
    return value;
}

// The rows of data/star-places.tsv: the first 17 columns of a STARS.DAT line, then the J2000
// place and motion.
std::vector<PlaceRow> ReadPlaceRows() {
    std::vector<PlaceRow> rows;
    std::string_view text(kBundledStarPlaces, kBundledStarPlaces_size);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.size() < 18 || line[0] == '#') continue;
        PlaceRow row;
        row.code = line.substr(0, 6);
        row.rightAscension = (Digits(line.substr(7, 2)) + Digits(line.substr(9, 3)) / 600) * kFileRadiansPerHour;
        const double declination = (Digits(line.substr(13, 2)) + Digits(line.substr(15, 2)) / 60) *
                                   kFileRadiansPerDegree;
        row.declination = line[12] == '-' ? -declination : declination;
        std::string numbers(line.substr(18));
        char* next = numbers.data();
        const double ra = std::strtod(next, &next), dec = std::strtod(next, &next);
        const double pmRaCosDec = std::strtod(next, &next), pmDec = std::strtod(next, &next);
        const double parallax = std::strtod(next, &next);
        row.place.rightAscension = ra * ERFA_DD2R;
        row.place.declination = dec * ERFA_DD2R;
        row.place.properMotionRa = pmRaCosDec * kMasToRadians / std::cos(row.place.declination);
        row.place.properMotionDec = pmDec * kMasToRadians;
        row.place.parallaxArcseconds = parallax / 1000.0;
        rows.push_back(row);
    }
    return rows;
}

double JulianEpochTT(double year, double& second) {
    double first = 0;
    eraEpj2jd(year, &first, &second);
    return first;
}

}  // namespace

PlaceOfDate ApparentPlaceOfDate(const CataloguePlace& place, const SkyInstant& instant) {
    double ri = 0, di = 0, eo = 0;
    eraAtci13(place.rightAscension, place.declination, place.properMotionRa, place.properMotionDec,
              place.parallaxArcseconds, 0.0, instant.tt1, instant.tt2, &ri, &di, &eo);
    // From the intermediate origin back to the true equinox of date.
    return {eraAnp(ri - eo) * ERFA_DR2D / 15.0, di * ERFA_DR2D};
}

std::optional<CataloguePlace> BundledTruePlace(const StarRecord& star) {
    static const std::vector<PlaceRow> rows = ReadPlaceRows();
    // A tenth of a minute of time is 4e-4 radians: the same columns give the same numbers.
    constexpr double kSameColumns = 1e-7;
    for (const PlaceRow& row : rows) {
        if (row.code != star.code.view()) continue;
        if (std::fabs(row.rightAscension - star.rightAscension) < kSameColumns &&
            std::fabs(row.declination - star.declination) < kSameColumns)
            return row.place;
    }
    return std::nullopt;
}

CataloguePlace ApproximateCataloguePlace(const StarRecord& star) {
    const double ra = star.rightAscension / kFileRadiansPerHour * (ERFA_D2PI / 24.0) + kBundledShiftRadians;
    const double dec = star.declination / kFileRadiansPerDegree * ERFA_DD2R;
    double mean[3];
    eraS2c(ra, dec, mean);
    double second = 0;
    const double first = JulianEpochTT(kBundledEquinoxYear, second);
    double toMean[3][3];
    eraPmat06(first, second, toMean);  // GCRS to the mean equator and equinox of 2026.0
    double icrs[3];
    eraTrxp(toMean, mean, icrs);
    CataloguePlace place;
    eraC2s(icrs, &place.rightAscension, &place.declination);
    place.rightAscension = eraAnp(place.rightAscension);
    return place;
}

double AltitudeOf(const PlaceOfDate& place, const SkyInstant& instant, double latitude, double eastLongitude) {
    const double sidereal = eraGst06a(instant.utc1, instant.utc2, instant.tt1, instant.tt2) + eastLongitude * ERFA_DD2R;
    const double hourAngle = sidereal - place.rightAscensionHours * 15.0 * ERFA_DD2R;
    const double phi = latitude * ERFA_DD2R, delta = place.declinationDegrees * ERFA_DD2R;
    return std::asin(std::sin(phi) * std::sin(delta) + std::cos(phi) * std::cos(delta) * std::cos(hourAngle)) *
           ERFA_DR2D;
}

SkyInstant InstantNow() {
    using namespace std::chrono;
    const auto now = system_clock::now().time_since_epoch();
    const double days = duration<double, std::ratio<86400>>(now).count();
    SkyInstant instant;
    instant.utc1 = 2440587.5;  // 1970-01-01 00:00 UTC
    instant.utc2 = days;
    double tai1 = 0, tai2 = 0;
    eraUtctai(instant.utc1, instant.utc2, &tai1, &tai2);
    eraTaitt(tai1, tai2, &instant.tt1, &instant.tt2);
    return instant;
}

}  // namespace starchart
