/*
 * Turns a star, a body, a deep-sky object or whatever the crosshairs name into a GoToTarget, and
 * reckons when a place of date stands above the horizon. Catalogue places pass through
 * ApparentPlaceOfDate; body and plotted places only change from radians to hours and degrees.
 * ObjectTarget hands on to BodyTarget or DeepSkyTarget when a name matches.
 */
#include "telescope/go_to_target.h"

#include <erfa.h>
#include <erfam.h>

namespace starchart {

namespace {

// ObserverValues keep the longitude westward; the sky counts it eastward.
double EastLongitude(const ObserverValues& values) { return -values.longitude; }

// A minute is 1/1440 of a day, so 90 minutes add 0.0625. UTC and TT move together, which keeps
// their difference.
SkyInstant Later(SkyInstant instant, int minutes) {
    instant.utc2 += minutes / 1440.0;
    instant.tt2 += minutes / 1440.0;
    return instant;
}

}  // namespace

GoToTarget StarTarget(const StarRecord& star, std::string name, const SkyInstant& instant) {
    const std::optional<CataloguePlace> truePlace = BundledTruePlace(star);
    const CataloguePlace place = truePlace.value_or(ApproximateCataloguePlace(star));
    // The approximate place is worked out either way, so the flag comes from truePlace.
    return {std::move(name), ApparentPlaceOfDate(place, instant), !truePlace.has_value()};
}

GoToTarget BodyTarget(Body body, const ObserverValues& values, const SkyInstant& instant) {
    const SolarSystemView view = ComputeSolarSystem(instant, values.latitude * ERFA_DD2R,
                                                    EastLongitude(values) * ERFA_DD2R);
    const BodyPlace& place = view.bodies[static_cast<std::size_t>(body)];
    return {std::string(BodyName(body)),
            {place.rightAscension * ERFA_DR2D / 15.0, place.declination * ERFA_DR2D},
            false};
}

GoToTarget DeepSkyTarget(const DeepSkyObject& object, const SkyInstant& instant) {
    // Proper motion and parallax stay zero: only the J2000 direction counts.
    CataloguePlace place;
    place.rightAscension = object.rightAscension;
    place.declination = object.declination;
    return {DeepSkyName(object), ApparentPlaceOfDate(place, instant), false};
}

GoToTarget ObjectTarget(const PlottedObject& object, const ObserverValues& values, const SkyInstant& instant) {
    for (int body = 0; body < kBodyCount; ++body) {
        if (object.name == BodyName(static_cast<Body>(body)))
            return BodyTarget(static_cast<Body>(body), values, instant);
    }
    for (const DeepSkyObject& deepSky : DeepSkyCatalogue()) {
        if (object.name == DeepSkyName(deepSky)) return DeepSkyTarget(deepSky, instant);
    }
    // No name matched: the chart's own place is used, π radians giving 12 hours.
    return {object.name, {object.rightAscension * ERFA_DR2D / 15.0, object.declination * ERFA_DR2D}, false};
}

double AltitudeFor(const PlaceOfDate& place, const ObserverValues& values, const SkyInstant& instant) {
    return AltitudeOf(place, instant, values.latitude, EastLongitude(values));
}

std::optional<int> MinutesUntilAboveHorizon(const PlaceOfDate& place, const ObserverValues& values,
                                            const SkyInstant& instant) {
    // The place is held fixed while the sky turns. 0 means it is up already; an altitude of
    // exactly 0 does not count.
    for (int minutes = 0; minutes <= 1440; ++minutes) {
        if (AltitudeFor(place, values, Later(instant, minutes)) > 0) return minutes;
    }
    return std::nullopt;
}

}  // namespace starchart
