#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <date/tz.h>

#include "catalogue/star_table.h"
#include "overlays/sky_points.h"
#include "setup/setup_fields.h"

namespace starchart {

// A star asked for by --find, as the codes STARS.DAT may keep it under, the likeliest first
// (Canopus is "ALPCAR" in the modern sky and "ALPARG" in the program's own table).
struct StarQuery {
    std::string asked;
    std::vector<std::string> codes;
};

// The codes a name stands for: a proper name (the bundled table of names, then the
// program's own), a code as STARS.DAT writes it ("ALPORI", "27 TAU", any case), or a
// designation spelt out ("Alpha Orionis", "alpha ori", "α Ori", "27 Tauri"). Nothing for a
// name that is none of these.
std::optional<StarQuery> LookUpStar(std::string_view name);

// The proper names spelt nearly as name, closest first, at most three.
std::vector<std::string> NearStarNames(std::string_view name);

// Where a star stands for the observer of values, by the program's own clock: azimuth from
// north through east and altitude, in degrees.
struct StarBearing {
    double azimuth = 0;
    double altitude = 0;
};
StarBearing BearingOf(const StarRecord& star, const ObserverValues& values);
StarBearing BearingOf(const SkyDirection& direction, const ObserverValues& values);
SkyDirection DirectionOf(const StarRecord& star);

// Minutes after the setup's time until the star stands above the horizon again, by the
// program's clock, when that is within a day.
std::optional<int> MinutesUntilRising(const StarRecord& star, const ObserverValues& values);
std::optional<int> MinutesUntilRising(const SkyDirection& direction, const ObserverValues& values);

// The star of the first of the query's codes that stars holds, and that code. Throws
// StartOptionError when it holds none.
const StarRecord& StarOfQuery(const StarQuery& query, const StarTable& stars, std::string& code);

// Turns the view so that the star asked for stands at the chart's centre, typing its
// azimuth and altitude into their fields. Throws StartOptionError when STARS.DAT has no
// such star or the star is below the horizon; its times are on the clocks of clock, when
// given, else on the setup's own.
void AimAtStar(const StarQuery& query, const StarTable& stars, SetupFields& fields, ObserverValues& values,
               const date::time_zone* clock = nullptr);

// Turns the view so that a point of the chart's sky stands at its centre, as AimAtStar does;
// asked is the option as given ("--find 'M31'"), what the point's name in its refusal and
// example an option that would work. Throws StartOptionError when it is below the horizon.
void AimAtPoint(const StarRecord& point, const std::string& asked, const std::string& what, const std::string& example,
                SetupFields& fields, ObserverValues& values, const date::time_zone* clock = nullptr);

}  // namespace starchart
