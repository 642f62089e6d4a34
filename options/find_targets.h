#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <date/tz.h>

#include "catalogue/star_table.h"
#include "overlays/sky_points.h"
#include "setup/setup_fields.h"
#include "sky/solar_system.h"

namespace starchart {

// Where a target of --find stands on the chart's sky for an observer.
struct TargetSky {
    std::string name;        // what messages call it: "ALPORI", "Jupiter", "Orion"
    SkyDirection direction;  // in the chart's own frame
    double radius = 0;       // radians about direction that the view should hold; 0 for a point
};

// What --find turns the view to. Each kind of target (a star, the Sun, the Moon or a planet, a
// constellation, a deep-sky object) is one resolver of TargetResolvers(): a resolver reads the name asked for and,
// when it knows it, gives a FindTarget whose locate() says where the target stands once the
// setup's fields are typed in. Another kind of target is another resolver.
struct FindTarget {
    std::string asked;
    bool showsPlanets = false;  // the planets' symbols are turned on
    bool showsDeepSky = false;  // the deep-sky objects' marks are turned on
    // What the resolver found, for those that need more than the direction (a telescope's
    // go-to): a star's codes, the likeliest first, the body, or the deep-sky object's index in
    // the bundled table.
    std::vector<std::string> codes;
    std::optional<Body> body;
    std::optional<std::size_t> deepSky;
    // Throws StartOptionError when the catalogue lacks what the target needs.
    std::function<TargetSky(const StarTable& stars, const ObserverValues& values)> locate;
};

using TargetResolver = std::optional<FindTarget> (*)(std::string_view asked);

// The resolvers, in the order they are tried: stars (a proper name, a code, a designation),
// then the Sun, the Moon and the planets, the constellations, the deep-sky objects.
std::span<const TargetResolver> TargetResolvers();

// The first resolver's target for the name, or nothing when none knows it.
std::optional<FindTarget> LookUpTarget(std::string_view asked);

// The names of targets spelt nearly as asked, closest first, at most three.
std::vector<std::string> NearTargetNames(std::string_view asked);

// Turns the view to the target: its azimuth and altitude typed into their fields, and, for a
// target with a radius, the zoom that holds it (typed before a --zoom given, which then wins).
// Throws StartOptionError when the target is missing or below the horizon, with when it rises
// on the clocks of clock, when given.
void AimAt(const FindTarget& target, const StarTable& stars, SetupFields& fields, ObserverValues& values,
           const date::time_zone* clock = nullptr);

}  // namespace starchart
