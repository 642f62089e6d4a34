/*
 * Turns a name given to --find into a view of the sky, in two stages. LookUpTarget tries the
 * resolvers in turn and returns a FindTarget, whose locate function holds what the resolver found
 * but computes no position yet. AimAt later calls locate with the star table and the observer's
 * values, since a body's or a deep-sky object's place depends on the setup's instant, and then
 * turns the view there. NearTargetNames stands apart and offers similar spellings for a name.
 */
#include "options/find_targets.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "catalogue/naming.h"
#include "chart/chart_constants.h"
#include "chart/view_geometry.h"
#include "options/deep_sky_finding.h"
#include "options/folded_name.h"
#include "options/star_finding.h"
#include "options/start_settings.h"
#include "overlays/body_symbols.h"
#include "overlays/constellation_figures.h"
#include "setup/normalisers.h"
#include "sky/sky_instant.h"
#include "sky/solar_system.h"

namespace starchart {

namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180;

// A star by proper name, code or designation (options/star_finding.h).
std::optional<FindTarget> ResolveStar(std::string_view asked) {
    auto query = LookUpStar(asked);
    if (!query) return std::nullopt;
    // The codes are copied here, before the next statement moves the query into the lambda; the
    // other order would read a moved-from query.
    FindTarget target{std::string(asked), false, false, query->codes, std::nullopt, std::nullopt, nullptr};
    target.locate = [query = std::move(*query)](const StarTable& stars, const ObserverValues&) {
        std::string code;
        const StarRecord& star = StarOfQuery(query, stars, code);
        return TargetSky{code, DirectionOf(star), 0};
    };
    return target;
}

// The Sun, the Moon or a planet by its English name, where --planets draws it.
std::optional<FindTarget> ResolveBody(std::string_view asked) {
    const std::string folded = FoldedName(asked);
    for (int k = 0; k < kBodyCount; ++k) {
        const Body body = static_cast<Body>(k);
        // Both sides are folded, so that the comparison rests on the folded spelling and not on
        // how either name is written.
        if (folded != FoldedName(BodyName(body))) continue;
        FindTarget target{std::string(asked), true, false, {}, body, std::nullopt, nullptr};
        target.locate = [body](const StarTable&, const ObserverValues& values) {
            const ViewGeometry geometry = ViewGeometryOf(values);
            // The observer's longitude counts westward in the setup, eastward for the sky.
            const SolarSystemView view = ComputeSolarSystem(InstantOfSetup(values), geometry.latitudeRad,
                                                            -geometry.longitudeRad);
            // Bodies are indexed by their enum value, the same number the loop above casts from.
            const BodyPlace& place = view.bodies[static_cast<std::size_t>(body)];
            return TargetSky{std::string(BodyName(body)),
                             {ChartRightAscensionOf(place.rightAscension, geometry, view.localSiderealTime),
                              place.declination},
                             0};
        };
        return target;
    }
    return std::nullopt;
}

// The figure's stars on the catalogue's sky: their mean direction, and the angle from it to the
// farthest.
TargetSky FigureSky(const ConstellationFigures& figures, std::size_t constellation, const StarTable& stars) {
    // Directions are summed as unit vectors because right ascension wraps: ends at 350 and 10
    // degrees would average to 180, while their vectors point to 0. The sum needs no division, as
    // only its direction is used. A star where several lines end counts once for each of them.
    double x = 0, y = 0, z = 0;
    std::vector<SkyDirection> ends;
    for (const PlacedLine& line : PlaceFigures(figures, stars)) {
        if (line.constellation != constellation) continue;
        for (const SkyDirection& end : line.ends) {
            ends.push_back(end);
            x += std::cos(end.declination) * std::cos(end.rightAscension);
            y += std::cos(end.declination) * std::sin(end.rightAscension);
            z += std::sin(end.declination);
        }
    }
    TargetSky sky{figures.constellations[constellation].name, {}, 0};
    // Without line ends the sum is zero and has no direction, so the search stops here with a
    // message.
    if (ends.empty()) throw StartOptionError{"--find: " + sky.name + " has no figure to find"};
    double rightAscension = std::atan2(y, x);
    // atan2 answers from -pi to pi; a negative angle is moved up a full turn, so that -90 degrees
    // becomes 270.
    if (rightAscension < 0) rightAscension += kTwoPi;
    sky.direction = {rightAscension, std::atan2(z, std::hypot(x, y))};
    // A second pass over the ends, because the distance to the farthest needs the finished mean
    // direction.
    for (const SkyDirection& end : ends) sky.radius = std::max(sky.radius, AngleBetween(sky.direction, end));
    return sky;
}

// A constellation by its name ("Ursa Major"), its abbreviation ("UMa") or its genitive
// ("Ursae Majoris"): the view's centre at the mean direction of its figure's stars.
std::optional<FindTarget> ResolveConstellation(std::string_view asked) {
    const std::string folded = FoldedName(asked);
    const ConstellationFigures& figures = BundledConstellationFigures();
    for (std::size_t k = 0; k < figures.constellations.size(); ++k) {
        const Constellation& constellation = figures.constellations[k];
        bool named = folded == FoldedName(constellation.name) || folded == FoldedName(constellation.abbreviation);
        // The figures are matched here by name and abbreviation only; the genitive comes from the
        // catalogue's own table, joined to the figure through the folded abbreviation.
        for (const ConstellationEntry& entry : ConstellationTable) {
            if (FoldedName(entry.abbreviation.view()) == FoldedName(constellation.abbreviation)) {
                named = named || folded == FoldedName(entry.genitive.view());
            }
        }
        if (!named) continue;
        FindTarget target{std::string(asked), false, false, {}, std::nullopt, std::nullopt, nullptr};
        // Captures the index alone and fetches the bundled figures again when called, so the
        // target holds no reference to this function's locals.
        target.locate = [k](const StarTable& stars, const ObserverValues&) {
            return FigureSky(BundledConstellationFigures(), k, stars);
        };
        return target;
    }
    return std::nullopt;
}

// A deep-sky object by its Messier, NGC or IC number or its common name, where the deep-sky
// overlay draws it (options/deep_sky_finding.h).
std::optional<FindTarget> ResolveDeepSky(std::string_view asked) {
    const auto index = LookUpDeepSkyObject(asked);
    if (!index) return std::nullopt;
    FindTarget target{std::string(asked), false, true, {}, std::nullopt, index, nullptr};
    // The index is copied out of the optional, and the place is worked out only when the
    // observer's values are known.
    target.locate = [index = *index](const StarTable&, const ObserverValues& values) {
        return TargetSky{std::string(DeepSkyDesignation(index)), DirectionOf(DeepSkyPoint(index, values)), 0};
    };
    return target;
}

// The order is the precedence: the first resolver that knows a name wins, so a star's name hides a
// constellation or deep-sky object that shares it.
constexpr std::array<TargetResolver, 4> kTargetResolvers = {ResolveStar, ResolveBody, ResolveConstellation,
                                                            ResolveDeepSky};

// The zoom at which a circle of that radius about the centre fits the chart's height with a
// little room: the projection puts a point at tan(angle) * zoom units from the centre.
double ZoomHolding(double radius) {
    constexpr double kRowsKept = 90;  // of the 100 above and below the centre
    // The radius is capped at 80 degrees, where the tangent is about 5.7. Towards 90 it grows
    // without limit, and beyond that it turns negative, which would give a negative zoom.
    const double zoom = kRowsKept / (kRowsPerUnit * std::tan(std::min(radius, 80 * kRadiansPerDegree)));
    return std::clamp(zoom, 0.1, 10.0);
}

}  // namespace

std::span<const TargetResolver> TargetResolvers() { return kTargetResolvers; }

std::optional<FindTarget> LookUpTarget(std::string_view asked) {
    for (const TargetResolver resolve : TargetResolvers()) {
        if (auto target = resolve(asked)) return target;
    }
    return std::nullopt;
}

std::vector<std::string> NearTargetNames(std::string_view asked) {
    const std::string folded = FoldedName(asked);
    // One slip is allowed for each four characters of the folded name, and at least one: 10
    // characters allow 2, and 3 characters still allow 1.
    const std::size_t allowed = std::max<std::size_t>(1, folded.size() / 4);
    std::vector<std::pair<std::size_t, std::string>> near;
    auto consider = [&](std::string_view name) {
        const std::size_t distance = SpellingDistanceUpTo(folded, FoldedName(name), allowed);
        if (distance > allowed) return;
        // A name offered by more than one source is kept once, at its first place in the list.
        if (std::none_of(near.begin(), near.end(), [&](const auto& entry) { return entry.second == name; })) {
            near.emplace_back(distance, std::string(name));
        }
    };
    for (const std::string& name : NearStarNames(asked)) consider(name);
    for (int k = 0; k < kBodyCount; ++k) consider(BodyName(static_cast<Body>(k)));
    for (const Constellation& constellation : BundledConstellationFigures().constellations) {
        consider(constellation.name);
    }
    // A stable sort keeps names at equal distance in the order they were gathered: stars, then
    // bodies, then constellations. Distances 2, 1, 1 put the second name first, the third next and
    // the first last.
    std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> names;
    for (std::size_t k = 0; k < near.size() && k < 3; ++k) names.push_back(near[k].second);
    return names;
}

void AimAt(const FindTarget& target, const StarTable& stars, SetupFields& fields, ObserverValues& values,
           const date::time_zone* clock) {
    // Located before the fields and values are handed on for changing, so that the place belongs
    // to the setup as it came in.
    const TargetSky sky = target.locate(stars, values);
    StarRecord point;
    point.rightAscension = sky.direction.rightAscension;
    point.declination = sky.direction.declination;
    AimAtPoint(point, "--find '" + target.asked + "'", sky.name, "--time '2027-03-14 21:30' --find Sirius", fields,
               values, clock);
    // Only a constellation's figure has an extent. Stars, bodies and deep-sky objects come with
    // radius 0, and this step leaves their zoom alone.
    if (sky.radius > 0) {
        // The zoom is entered as field text and then normalised, so that the field and the
        // observer's values are both handed to the setup's own routine.
        fields.zoomText = TypedNumber(ZoomHolding(sky.radius), 4);
        NormaliseZoom(fields, values);
    }
}

}  // namespace starchart
