/*
 * Sidereal time, obliquity and ecliptic points, all referred to the true equator and equinox of
 * date; EclipticPointOfDate expects an obliquity such as TrueObliquity returns.
 */
#include "sky/true_frame.h"

#include <erfa.h>

#include <cmath>

namespace starchart {

double TrueLocalSiderealTime(const SkyInstant& instant, double eastLongitude) {
    return eraAnp(eraGst06a(instant.utc1, instant.utc2, instant.tt1, instant.tt2) + eastLongitude);
}

double TrueObliquity(const SkyInstant& instant) {
    double nutationInLongitude = 0, nutationInObliquity = 0;
    eraNut06a(instant.tt1, instant.tt2, &nutationInLongitude, &nutationInObliquity);
    return eraObl06(instant.tt1, instant.tt2) + nutationInObliquity;
}

void EclipticPointOfDate(double longitude, double obliquity, double& rightAscension, double& declination) {
    // atan2 keeps the quadrant but can be negative: longitude 270 degrees gives -90, which eraAnp
    // turns into 270.
    rightAscension = eraAnp(std::atan2(std::cos(obliquity) * std::sin(longitude), std::cos(longitude)));
    declination = std::asin(std::sin(obliquity) * std::sin(longitude));
}

}  // namespace starchart
