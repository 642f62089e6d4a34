/*
 * Turns a star's position through sidereal offset, latitude, azimuth and altitude into depth, left
 * and top, then divides by depth and scales to the screen, giving up at the first field test that
 * fails.
 */
#include "chart/direct_projection.h"

#include <cmath>

#include "chart/chart_constants.h"

namespace starchart {

ScreenPosition DirectProjection::projectDirectly(const StarRecord& star) const {
    const ViewGeometry& g = geometry_;
    const double d = star.declination;
    const double cd = std::cos(d);
    double h = star.rightAscension + g.siderealOffset;
    // One subtraction is enough while both angles are below a full turn. kTwoPi is about 2e-10
    // short, a shift StarProjection's error bounds count in.
    if (h >= kTwoPi) h = h - kTwoPi;
    const double a = std::sin(h) * cd;
    const double sd = std::sin(d);
    const double b = std::cos(h) * cd;
    const double north = sd * g.cosLatitude - b * g.sinLatitude;
    const double up = b * g.cosLatitude + sd * g.sinLatitude;
    const double left = (-a) * g.cosAzimuth + north * g.sinAzimuth;
    const double back = (-north) * g.cosAzimuth - a * g.sinAzimuth;
    const double top = up * g.cosAltitude + back * g.sinAltitude;
    const double depth = (-back) * g.cosAltitude + up * g.sinAltitude;
    // The depth test comes first, so no division meets a small or negative depth.
    if (!(depth > kDepthLimit)) return {};
    const double u = (g.zoom * left) / depth;
    if (!(std::fabs(u) < kFieldHalfWidth)) return {};
    const double v = (g.zoom * top) / depth;
    if (!(std::fabs(v) < kFieldHalfHeight)) return {};
    // Positive u is left of centre: u = 0.1 gives column 159.5 - 95.7 = 63.8.
    return {true, kCentreColumn - kColumnsPerUnit * u, kCentreRow - kRowsPerUnit * v};
}

}  // namespace starchart
