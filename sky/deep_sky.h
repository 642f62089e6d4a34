#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sky/sky_instant.h"
#include "sky/true_frame.h"

namespace starchart {

// What a deep-sky object is, as the chart draws it: star atlases give each its own symbol.
enum class DeepSkyKind { Galaxy, OpenCluster, GlobularCluster, Nebula, PlanetaryNebula };

// An object of the bundled table (data/deep-sky.tsv): the catalogue's J2000 place and, where
// it gives them, magnitude, size and angle.
struct DeepSkyObject {
    std::string designation;  // "M31", "NGC 7000", "IC 434"
    std::string other;        // the NGC or IC number of a Messier object, else empty
    DeepSkyKind kind = DeepSkyKind::OpenCluster;
    double rightAscension = 0;  // radians, J2000
    double declination = 0;
    double magnitude = 0;
    bool hasMagnitude = false;
    double majorAxis = 0;            // arcminutes, 0 where not given
    double minorAxis = 0;            // arcminutes, 0 where not given (round)
    double angle = 0;                // of the major axis from north through east, radians
    std::vector<std::string> names;  // common names, the usual first
};

// Reads the table's text: one object a line, tab-separated, '#' lines left out. A line that
// is not of the table's form stops the reading with std::invalid_argument naming the line.
std::vector<DeepSkyObject> ReadDeepSkyTable(std::string_view text);

// The bundled table, read once.
const std::vector<DeepSkyObject>& DeepSkyCatalogue();

// "M31 (Andromeda Galaxy)", or the designation alone for an object without a common name.
std::string DeepSkyName(const DeepSkyObject& object);

// The object a name stands for: its designation or NGC/IC number, with or without blanks
// and in any case ("M31", "m 31", "NGC 224", "ngc7000"), "Messier 31", or a common name
// ("Andromeda Galaxy", "pleiades"). Its index in the table, or nothing.
std::optional<std::size_t> FindDeepSkyObject(const std::vector<DeepSkyObject>& objects, std::string_view name);

// A direction on the true equator and equinox of the instant, radians.
struct ApparentPlace {
    double rightAscension = 0;  // 0 to 2 pi
    double declination = 0;
};

// Where a geocentric observer sees each object at the instant: the J2000 places with
// aberration, light deflection, precession and nutation.
std::vector<ApparentPlace> ApparentPlaces(const SkyInstant& instant, const std::vector<DeepSkyObject>& objects);

}  // namespace starchart
