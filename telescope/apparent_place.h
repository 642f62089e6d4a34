#pragma once

#include <optional>
#include <string_view>

#include "catalogue/star_table.h"
#include "sky/sky_instant.h"

namespace starchart {

// A place on the true equator and equinox of a date, as a mount takes it ("JNow").
struct PlaceOfDate {
    double rightAscensionHours = 0;  // 0 to 24
    double declinationDegrees = 0;
};

// A star's place in a catalogue of stars: ICRS at epoch J2000 with its motion.
struct CataloguePlace {
    double rightAscension = 0;  // radians
    double declination = 0;
    double properMotionRa = 0;  // d(right ascension)/dt, radians a year
    double properMotionDec = 0;
    double parallaxArcseconds = 0;
};

// The geocentric apparent place of date of a catalogued star at an instant: proper motion,
// parallax, light deflection, aberration, precession and nutation, by ERFA.
PlaceOfDate ApparentPlaceOfDate(const CataloguePlace& place, const SkyInstant& instant);

// The true place of a star of the bundled catalogue, found by its record: nothing for a star
// the bundled STARS.DAT does not hold as it is.
std::optional<CataloguePlace> BundledTruePlace(const StarRecord& star);

// A star's place undone from the bundled catalogue's frame (mean equinox and epoch 2026.0,
// right ascensions 3.2 minutes of time less), without its motion: about an arcminute out, from
// the file's rounding, for a star of the user's own STARS.DAT made the same way.
CataloguePlace ApproximateCataloguePlace(const StarRecord& star);

// The altitude (degrees) of a place of date for an observer at geodetic latitude and east
// longitude (degrees) at the instant, without refraction.
double AltitudeOf(const PlaceOfDate& place, const SkyInstant& instant, double latitude, double eastLongitude);

// The instant of the system clock now.
SkyInstant InstantNow();

}  // namespace starchart
