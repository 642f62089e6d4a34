// Prints where a chart puts each deep-sky object, for the data tools' tests to compare with
// an independent computation: one line an object in the field, its designation and its
// screen column and row unrounded, separated by tabs. The arguments are the observer's
// values: latitude, longitude (west positive), month, day, year (two digits), hour, minute,
// zone hours (behind Greenwich), azimuth, altitude and zoom.
#include <cstdio>
#include <cstdlib>

#include "chart/direct_projection.h"
#include "chart/view_geometry.h"
#include "overlays/deep_sky_symbols.h"

int main(int argc, char** argv) {
    using namespace starchart;
    if (argc != 12) {
        std::fprintf(stderr, "usage: dump_deep_sky_places LAT LON MONTH DAY YEAR HOUR MINUTE ZONE AZ ALT ZOOM\n");
        return 2;
    }
    auto number = [&](int k) { return std::strtod(argv[k], nullptr); };
    auto whole = [&](int k) { return static_cast<std::int16_t>(std::atoi(argv[k])); };
    ObserverValues values;
    values.latitude = number(1);
    values.longitude = number(2);
    values.month = whole(3);
    values.day = whole(4);
    values.year = whole(5);
    values.hour = whole(6);
    values.minute = whole(7);
    values.zoneHours = whole(8);
    values.azimuth = number(9);
    values.altitude = number(10);
    values.zoom = number(11);
    const ViewGeometry geometry = ViewGeometryOf(values);
    const DirectProjection projection(geometry);
    const SkyInstant instant = InstantOfSetup(values);
    const std::vector<DeepSkyObject>& objects = DeepSkyCatalogue();
    const std::vector<SkyDirection> directions = DeepSkyDirections(geometry, ApparentPlaces(instant, objects),
                                                                   TrueLocalSiderealTime(instant,
                                                                                         -geometry.longitudeRad));
    for (std::size_t k = 0; k < objects.size(); ++k) {
        const ScreenPosition at = PlaceOnChart(projection, directions[k]);
        if (at.inField) std::printf("%s\t%.4f\t%.4f\n", objects[k].designation.c_str(), at.x, at.y);
    }
    return 0;
}
