#include "sky/solar_system.h"

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <cmath>

namespace starchart {

namespace {

constexpr std::array<std::string_view, kBodyCount> kNames{"Sun",     "Moon",   "Mercury", "Venus",  "Mars",
                                                          "Jupiter", "Saturn", "Uranus",  "Neptune"};
// Radii in kilometres.
constexpr std::array<double, kBodyCount> kRadiusKm{696000, 1737.4, 2439.7, 6051.8, 3389.5, 69911, 58232, 25362, 24622};
constexpr double kKmPerAu = ERFA_DAU / 1000.0;

using Vector = std::array<double, 3>;

Vector Difference(const double a[3], const double b[3]) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

double Length(const Vector& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// A geocentric position (au, the J2000 equator) as the Earth, moving at its barycentric
// velocity (au a day) at sunDistance (au) from the Sun, sees it: the aberration of light.
Vector Aberrated(Vector position, const double velocity[3], double sunDistance) {
    double direction[3], r = 0;
    eraPn(position.data(), &r, direction);
    double v[3];
    for (int i = 0; i < 3; ++i) v[i] = velocity[i] * ERFA_AULT / ERFA_DAYSEC;  // in units of c
    const double bm1 = std::sqrt(1.0 - eraPm(v) * eraPm(v));
    double seen[3];
    eraAb(direction, v, sunDistance, bm1, seen);
    return {seen[0] * r, seen[1] * r, seen[2] * r};
}

// A planet's heliocentric position at the TT instant, au, J2000 equator.
void PlanetAt(int planet, double tt1, double tt2, double position[3]) {
    double pv[2][3];
    eraPlan94(tt1, tt2, planet, pv);
    eraCp(pv[0], position);
}

}  // namespace

std::string_view BodyName(Body body) { return kNames[static_cast<std::size_t>(body)]; }

SolarSystemView ComputeSolarSystem(const SkyInstant& instant, double latitude, double eastLongitude) {
    return ComputeSolarSystemTo(Body::Neptune, instant, latitude, eastLongitude);
}

double SunAltitude(const SkyInstant& instant, double latitude, double eastLongitude) {
    const SolarSystemView view = ComputeSolarSystemTo(Body::Sun, instant, latitude, eastLongitude);
    const BodyPlace& sun = view.bodies[static_cast<std::size_t>(Body::Sun)];
    const double hourAngle = view.localSiderealTime - sun.rightAscension;
    return std::asin(std::clamp(std::sin(latitude) * std::sin(sun.declination) +
                                    std::cos(latitude) * std::cos(sun.declination) * std::cos(hourAngle),
                                -1.0, 1.0));
}

SolarSystemView ComputeSolarSystemTo(Body last, const SkyInstant& instant, double latitude, double eastLongitude) {
    SolarSystemView view;
    double earthHelio[2][3], earthBary[2][3];
    eraEpv00(instant.tt1, instant.tt2, earthHelio, earthBary);
    const double sunDistance = eraPm(earthHelio[0]);

    // Bias, precession and nutation to the true equator and equinox of date; the Earth's
    // rotation and the observer in that frame.
    double toDate[3][3];
    eraPnm06a(instant.tt1, instant.tt2, toDate);
    const double siderealTime = eraGst06a(instant.utc1, instant.utc2, instant.tt1, instant.tt2);
    view.localSiderealTime = eraAnp(siderealTime + eastLongitude);
    double terrestrial[3];
    eraGd2gc(ERFA_WGS84, eastLongitude, latitude, 0.0, terrestrial);
    const double observerDistance = std::hypot(terrestrial[0], terrestrial[1]) / ERFA_DAU;
    double observer[3] = {observerDistance * std::cos(view.localSiderealTime),
                          observerDistance * std::sin(view.localSiderealTime), terrestrial[2] / ERFA_DAU};

    for (int b = 0; b <= static_cast<int>(last); ++b) {
        const auto body = static_cast<Body>(b);
        Vector geocentric{};   // J2000 equator, au, as the light left the body
        Vector sunFromBody{};  // for the phase
        if (body == Body::Moon) {
            double pv[2][3];
            eraMoon98(instant.tt1, instant.tt2, pv);
            geocentric = {pv[0][0], pv[0][1], pv[0][2]};
            const Vector sun{-earthHelio[0][0], -earthHelio[0][1], -earthHelio[0][2]};
            sunFromBody = {sun[0] - geocentric[0], sun[1] - geocentric[1], sun[2] - geocentric[2]};
        } else if (body == Body::Sun) {
            geocentric = {-earthHelio[0][0], -earthHelio[0][1], -earthHelio[0][2]};
        } else {
            // Light time: the planet where it was when the light seen now left it.
            // ERFA numbers them from the Sun, the Earth-Moon barycentre third.
            const int planet = b - static_cast<int>(Body::Mercury) + (body >= Body::Mars ? 2 : 1);
            double helio[3];
            PlanetAt(planet, instant.tt1, instant.tt2, helio);
            for (int pass = 0; pass < 3; ++pass) {
                const double lightDays = Length(Difference(helio, earthHelio[0])) * ERFA_AULT / ERFA_DAYSEC;
                PlanetAt(planet, instant.tt1, instant.tt2 - lightDays, helio);
            }
            geocentric = Difference(helio, earthHelio[0]);
            sunFromBody = {-helio[0], -helio[1], -helio[2]};
        }

        Vector apparent = Aberrated(geocentric, earthBary[1], sunDistance);
        double ofDate[3];
        eraRxp(toDate, apparent.data(), ofDate);
        double topocentric[3];
        eraPmp(ofDate, observer, topocentric);

        BodyPlace& place = view.bodies[static_cast<std::size_t>(b)];
        place.body = body;
        double longitude = 0, latitudeOfBody = 0;
        eraC2s(topocentric, &longitude, &latitudeOfBody);
        place.rightAscension = eraAnp(longitude);
        place.declination = latitudeOfBody;
        place.distanceAu = eraPm(topocentric);
        place.angularRadius = std::asin(
            std::min(1.0, kRadiusKm[static_cast<std::size_t>(b)] / kKmPerAu / place.distanceAu));
        if (body != Body::Sun) {
            // The phase angle at the body, between the Sun and the Earth.
            const Vector earthFromBody{-geocentric[0], -geocentric[1], -geocentric[2]};
            const double cosPhase = (sunFromBody[0] * earthFromBody[0] + sunFromBody[1] * earthFromBody[1] +
                                     sunFromBody[2] * earthFromBody[2]) /
                                    (Length(sunFromBody) * Length(earthFromBody));
            place.illuminatedFraction = (1.0 + cosPhase) / 2.0;
        }
    }
    return view;
}

}  // namespace starchart
