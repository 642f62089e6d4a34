#pragma once

#include <array>
#include <string_view>

#include "sky/sky_instant.h"

namespace starchart {

enum class Body { Sun, Moon, Mercury, Venus, Mars, Jupiter, Saturn, Uranus, Neptune };
inline constexpr int kBodyCount = 9;

// The English name: "Sun", "Moon", "Mercury" and so on.
std::string_view BodyName(Body body);

// Where an observer sees a body: the true equator and equinox of the instant, topocentric,
// with light time and aberration, without refraction. Angles in radians.
struct BodyPlace {
    Body body = Body::Sun;
    double rightAscension = 0;  // 0 to 2 pi
    double declination = 0;
    double distanceAu = 0;
    double angularRadius = 0;        // of the disc
    double illuminatedFraction = 1;  // of the disc, 0 (new) to 1 (full)
};

struct SolarSystemView {
    std::array<BodyPlace, kBodyCount> bodies;  // in Body order
    double localSiderealTime = 0;              // apparent, radians, 0 to 2 pi
};

// The Sun, the Moon and the planets Mercury to Neptune for an observer at the geodetic
// latitude and east longitude (radians) at sea level.
SolarSystemView ComputeSolarSystem(const SkyInstant& instant, double latitude, double eastLongitude);
// The same for the bodies from the Sun to last only, in Body order; the others stay unset.
SolarSystemView ComputeSolarSystemTo(Body last, const SkyInstant& instant, double latitude, double eastLongitude);

// The Sun's altitude (radians) there, the centre of its disc without refraction: what
// twilight is measured by (18 degrees below the horizon at its end).
double SunAltitude(const SkyInstant& instant, double latitude, double eastLongitude);

}  // namespace starchart
