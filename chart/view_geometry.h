#pragma once

#include <cstdint>

#include "setup/setup_fields.h"

namespace starchart {

// Everything a chart needs from the observer's values, computed once per chart: the whole
// state of the view, so whatever draws a chart takes this and nothing beside it.
struct ViewGeometry {
    double latitudeRad = 0;
    double longitudeRad = 0;
    double zoneAngle = 0;  // zoneHours at pi/12 an hour
    double yearAngle = 0;  // the date and time within a 365.25-day year, -2 pi to 2 pi
    double dayAngle = 0;   // the local clock time
    double azimuthRad = 0;
    double altitudeRad = 0;
    double zoom = 1;            // the field's magnification, 0.1 to 10
    double siderealOffset = 0;  // added to right ascension; 0 <= value < 6.283185307
    double cosLatitude = 1, sinLatitude = 0;
    double cosAzimuth = 1, sinAzimuth = 0;
    double cosAltitude = 1, sinAltitude = 0;
    std::int16_t horizonRow = 200;  // screen row of the horizon, 200 when below every field
};

// The local date as days since 1 January of the year after a leap year: 0 to 1460, so that
// four years of 365.25 days come round exactly (1 January of year 89 is day 0, 31 December
// of year 88 day 1460). Year 0, like every year divisible by 4, has its 29 February.
std::int16_t DayNumber(std::int16_t month, std::int16_t day, std::int16_t year);

// Sets the radian values, the year angle, the day angle and the zoom.
void PrepareObservation(const ObserverValues& values, ViewGeometry& geometry);
// Sets the sidereal offset, the sines and cosines and the horizon row; after PrepareObservation.
void ComputeViewGeometry(ViewGeometry& geometry);
// The whole geometry of the observer's view: both of the above.
ViewGeometry ViewGeometryOf(const ObserverValues& values);

// The right ascension on the chart's sky of something seen at rightAscension (radians, true
// equinox of date): moved by the difference between the chart's sidereal time and the true
// one, trueSiderealTime, so that it stands at its true altitude and azimuth on the chart.
double ChartRightAscensionOf(double rightAscension, const ViewGeometry& geometry, double trueSiderealTime);

}  // namespace starchart
