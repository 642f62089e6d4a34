#pragma once

#include "chart/direct_projection.h"
#include "chart/view_geometry.h"

namespace starchart {

// A direction on the chart's sky: right ascension (0 to 2 pi) and declination, radians, in
// the chart's own frame, where its sidereal offset turns right ascension into hour angle.
struct SkyDirection {
    double rightAscension = 0;
    double declination = 0;
};

// Where the chart puts a direction, by the formulas it puts a star with.
ScreenPosition PlaceOnChart(const DirectProjection& projection, const SkyDirection& direction);

// The direction at an azimuth (from north through east) and altitude, radians, as the chart
// sees them.
SkyDirection HorizonDirection(const ViewGeometry& geometry, double azimuth, double altitude);

// The altitude (radians) the chart shows at a screen position.
double AltitudeOnChart(const ViewGeometry& geometry, double x, double y);

// The angle between two directions, radians.
double AngleBetween(const SkyDirection& a, const SkyDirection& b);

// The point a fraction of the way from a to b along the great circle (0 < angle < pi).
SkyDirection Between(const SkyDirection& a, const SkyDirection& b, double fraction);

// The half-diagonal of the chart's field seen from its centre, radians.
double FieldRadius(const ViewGeometry& geometry);

}  // namespace starchart
