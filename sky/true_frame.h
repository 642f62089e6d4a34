#pragma once

#include "sky/sky_instant.h"

namespace starchart {

// The true (apparent) local sidereal time at an east longitude (radians), 0 to 2 pi.
double TrueLocalSiderealTime(const SkyInstant& instant, double eastLongitude);

// The true obliquity of the ecliptic at the instant, radians: the angle between the true
// equator of date and the ecliptic.
double TrueObliquity(const SkyInstant& instant);

// The true equator and equinox's right ascension and declination (radians) of a point of the
// ecliptic of date at a longitude (radians) from the true equinox.
void EclipticPointOfDate(double longitude, double obliquity, double& rightAscension, double& declination);

}  // namespace starchart
