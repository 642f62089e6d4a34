/*
 * Converts between sky directions, horizon angles and chart positions, and measures along great
 * circles. Angles are in radians, and the functions keep no state. Great-circle work goes through
 * unit vectors and back, which avoids special cases where right ascension wraps.
 */
#include "overlays/sky_points.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "catalogue/star_table.h"
#include "chart/chart_constants.h"

namespace starchart {

namespace {

using Vector = std::array<double, 3>;

Vector ToVector(const SkyDirection& d) {
    const double c = std::cos(d.declination);
    return {c * std::cos(d.rightAscension), c * std::sin(d.rightAscension), std::sin(d.declination)};
}

// The vector need not have unit length, since both angles come from ratios. atan2 gives -pi to pi,
// so a negative right ascension is moved up one turn.
SkyDirection FromVector(const Vector& v) {
    double ra = std::atan2(v[1], v[0]);
    if (ra < 0) ra += 2 * std::numbers::pi;
    return {ra, std::atan2(v[2], std::hypot(v[0], v[1]))};
}

// The right ascensions the chart takes run from 0 to below its own value of 2 pi.
double ChartRightAscension(double ra) {
    // fmod keeps the sign of ra: -1 stays -1 and needs a turn added.
    ra = std::fmod(ra, kTwoPi);
    return ra < 0 ? ra + kTwoPi : ra;
}

}  // namespace

ScreenPosition PlaceOnChart(const DirectProjection& projection, const SkyDirection& direction) {
    StarRecord point;
    point.rightAscension = ChartRightAscension(direction.rightAscension);
    point.declination = direction.declination;
    return projection.projectDirectly(point);
}

SkyDirection HorizonDirection(const ViewGeometry& g, double azimuth, double altitude) {
    // East, north and up, turned back into the hour angle and declination frame the chart
    // turns stars out of; the chart's hour angle is the right ascension plus its offset.
    const double east = std::sin(azimuth) * std::cos(altitude);
    const double north = std::cos(azimuth) * std::cos(altitude);
    const double up = std::sin(altitude);
    // Facing north at an altitude equal to the latitude, this is sin² + cos² = 1: the pole.
    const double sinDeclination = up * g.sinLatitude + north * g.cosLatitude;
    const double b = up * g.cosLatitude - north * g.sinLatitude;  // cos h cos d
    // This hour angle grows eastward: due east on the horizon gives east 1, b 0 and so +pi/2.
    const double hourAngle = std::atan2(east, b);                 // sin h cos d = east
    // Rounding can carry the sine just past 1, where asin would give NaN.
    const double declination = std::asin(std::clamp(sinDeclination, -1.0, 1.0));
    return {ChartRightAscension(hourAngle - g.siderealOffset), declination};
}

double AltitudeOnChart(const ViewGeometry& g, double x, double y) {
    const double left = (kCentreColumn - x) / kColumnsPerUnit / g.zoom;
    const double top = (kCentreRow - y) / kRowsPerUnit / g.zoom;
    // The line of sight is (left, top, 1), the 1 lying along the view's axis. At the centre left
    // and top are 0, which leaves the view's own altitude.
    const double up = top * g.cosAltitude + g.sinAltitude;
    return std::asin(std::clamp(up / std::sqrt(left * left + top * top + 1.0), -1.0, 1.0));
}

double AngleBetween(const SkyDirection& a, const SkyDirection& b) {
    const Vector p = ToVector(a), q = ToVector(b);
    const Vector cross{p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2], p[0] * q[1] - p[1] * q[0]};
    // atan2 stays accurate for tiny angles, where an arc cosine of the dot product would lose
    // digits.
    return std::atan2(std::hypot(cross[0], cross[1], cross[2]), p[0] * q[0] + p[1] * q[1] + p[2] * q[2]);
}

SkyDirection Between(const SkyDirection& a, const SkyDirection& b, double fraction) {
    const double angle = AngleBetween(a, b);
    const Vector p = ToVector(a), q = ToVector(b);
    const double s = std::sin(angle);
    // Equal or opposite directions would divide by almost zero, so a is returned whatever the
    // fraction.
    if (s < 1e-12) return a;
    // Halfway along a 90 degree arc both weights are sin 45 / sin 90, about 0.707.
    const double wa = std::sin((1 - fraction) * angle) / s, wb = std::sin(fraction * angle) / s;
    return FromVector({wa * p[0] + wb * q[0], wa * p[1] + wb * q[1], wa * p[2] + wb * q[2]});
}

double FieldRadius(const ViewGeometry& g) { return std::atan(std::hypot(kFieldHalfWidth, kFieldHalfHeight) / g.zoom); }

}  // namespace starchart
