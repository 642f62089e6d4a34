#include "chart/view_geometry.h"

#include <array>
#include <cmath>

#include "chart/chart_constants.h"

namespace starchart {

namespace {

// pi/180 with the observer's digits, not the catalogue's (FAITHFUL.md, "Each constant's digits").
constexpr double kDegreesToRadians = 0.01745329252;
constexpr double kRadiansPerZoneHour = 0.2617993878;  // pi/12
// The offset for longitude 0, zone 0 and year and day angles of 0.
constexpr double kOffsetAtEpoch = 4.532838682;
constexpr double kYearLength = 365.25;
constexpr double kHorizonScale = 848.57;
// 7/sqrt(85), the sine of the altitude whose tangent is 7/6: from there up the horizon lies
// below the widest field, so no row is computed and altitude 90 never divides by zero.
constexpr double kHorizonThreshold = 0.7592566024;

// Days before the first of each month in a common year.
constexpr std::array<std::int16_t, 12> kMonthStart{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

double Frac(double value) { return value - std::trunc(value); }

}  // namespace

std::int16_t DayNumber(std::int16_t month, std::int16_t day, std::int16_t year) {
    std::int16_t start = kMonthStart[month - 1];
    // The place of the year in the four-year cycle, 3 for the leap years: the two-digit year
    // needs no century here (FAITHFUL.md, "Two-digit years"). Floor modulo, so
    // that years 0 and -4 (leap years like 88) are 3 as well.
    std::int16_t cycleYear = static_cast<std::int16_t>((year - 1) % 4);
    if (cycleYear < 0) cycleYear = static_cast<std::int16_t>(cycleYear + 4);
    if (cycleYear == 3 && month > 2) ++start;
    return static_cast<std::int16_t>(365 * cycleYear + (day - 1) + start);
}

void PrepareObservation(const ObserverValues& values, ViewGeometry& geometry) {
    geometry.latitudeRad = kDegreesToRadians * values.latitude;
    geometry.longitudeRad = kDegreesToRadians * values.longitude;
    const double dayFraction = values.hour / 24.0 + values.minute / 1440.0;
    const std::int16_t dayNumber = DayNumber(values.month, values.day, values.year);
    geometry.yearAngle = Frac((dayNumber + dayFraction) / kYearLength) * kTwoPi;
    geometry.dayAngle = kTwoPi * dayFraction;
    geometry.zoneAngle = values.zoneHours * kRadiansPerZoneHour;
    geometry.azimuthRad = kDegreesToRadians * values.azimuth;
    geometry.altitudeRad = kDegreesToRadians * values.altitude;
    geometry.zoom = values.zoom;
}

void ComputeViewGeometry(ViewGeometry& geometry) {
    // A fixed offset, a 365.25-day year and the four-year cycle of days: the clock runs
    // behind the true sidereal time, as it always has (FAITHFUL.md, "The sidereal clock").
    double offset = geometry.longitudeRad - geometry.zoneAngle + kOffsetAtEpoch - geometry.yearAngle -
                    geometry.dayAngle;
    while (offset < 0) offset += kTwoPi;
    while (offset >= kTwoPi) offset -= kTwoPi;
    geometry.siderealOffset = offset;

    geometry.cosLatitude = std::cos(geometry.latitudeRad);
    geometry.sinLatitude = std::sin(geometry.latitudeRad);
    geometry.cosAzimuth = std::cos(geometry.azimuthRad);
    geometry.sinAzimuth = std::sin(geometry.azimuthRad);
    geometry.cosAltitude = std::cos(geometry.altitudeRad);
    geometry.sinAltitude = std::sin(geometry.altitudeRad);

    if (geometry.sinAltitude < kHorizonThreshold) {
        const double depth = geometry.zoom * kHorizonScale * geometry.sinAltitude / geometry.cosAltitude;
        geometry.horizonRow = static_cast<std::int16_t>(std::round(depth) + 100);
    } else {
        geometry.horizonRow = 200;
    }
}

ViewGeometry ViewGeometryOf(const ObserverValues& values) {
    ViewGeometry geometry;
    PrepareObservation(values, geometry);
    ComputeViewGeometry(geometry);
    return geometry;
}

double ChartRightAscensionOf(double rightAscension, const ViewGeometry& geometry, double trueSiderealTime) {
    // The chart's sidereal time is minus its offset: an hour angle of minus the right
    // ascension plus the offset.
    const double chartSiderealTime = -geometry.siderealOffset;
    double ra = std::fmod(rightAscension + chartSiderealTime - trueSiderealTime, kTwoPi);
    if (ra < 0) ra += kTwoPi;
    return ra;
}

}  // namespace starchart
