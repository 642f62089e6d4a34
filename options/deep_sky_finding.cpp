#include "options/deep_sky_finding.h"

#include "catalogue/star_table.h"
#include "chart/view_geometry.h"
#include "options/star_finding.h"
#include "sky/deep_sky.h"

namespace starchart {

std::optional<std::size_t> LookUpDeepSkyObject(std::string_view name) {
    return FindDeepSkyObject(DeepSkyCatalogue(), name);
}

StarRecord DeepSkyPoint(std::size_t index, const ObserverValues& values) {
    const DeepSkyObject& object = DeepSkyCatalogue().at(index);
    const SkyInstant instant = InstantOfSetup(values);
    const ApparentPlace place = ApparentPlaces(instant, {object}).front();
    const ViewGeometry geometry = ViewGeometryOf(values);
    // The object where the chart draws it: its true place moved as the overlay moves it. The
    // observer's longitude counts westward on the chart, eastward for the sky.
    StarRecord point;
    point.rightAscension = ChartRightAscensionOf(place.rightAscension, geometry,
                                                 TrueLocalSiderealTime(instant, -geometry.longitudeRad));
    point.declination = place.declination;
    return point;
}

std::string_view DeepSkyDesignation(std::size_t index) { return DeepSkyCatalogue().at(index).designation; }

void AimAtDeepSkyObject(std::size_t index, SetupFields& fields, ObserverValues& values, const date::time_zone* clock) {
    const std::string designation(DeepSkyDesignation(index));
    AimAtPoint(DeepSkyPoint(index, values), "--find '" + designation + "'", designation,
               "--time '2027-10-15 22:00' --find M31", fields, values, clock);
}

}  // namespace starchart
