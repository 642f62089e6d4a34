#pragma once

#include <optional>
#include <string>

#include "catalogue/star_table.h"
#include "chart/chart_hook.h"
#include "setup/setup_fields.h"
#include "sky/deep_sky.h"
#include "sky/solar_system.h"
#include "telescope/apparent_place.h"

namespace starchart {

// What a go-to sends the mount to: its apparent place of date at the instant, and whether
// that place is only as good as STARS.DAT's columns.
struct GoToTarget {
    std::string name;
    PlaceOfDate place;
    bool approximate = false;
};

// A star of the loaded catalogue: its true place when the bundled catalogue holds it as it is,
// else its place undone from the bundled catalogue's frame, said to be approximate.
GoToTarget StarTarget(const StarRecord& star, std::string name, const SkyInstant& instant);

// A deep-sky object of the bundled table: its J2000 place made apparent for the instant.
GoToTarget DeepSkyTarget(const DeepSkyObject& object, const SkyInstant& instant);

// An object the crosshairs name, by the name it is shown with: a body, a deep-sky object, or
// else the place of date the chart gave it.
GoToTarget ObjectTarget(const PlottedObject& object, const ObserverValues& values, const SkyInstant& instant);

// The Sun, the Moon or a planet as the observer of values sees it at the instant.
GoToTarget BodyTarget(Body body, const ObserverValues& values, const SkyInstant& instant);

// Minutes from the instant until the place stands above the observer's horizon, within a day;
// nothing when it does not rise in that time.
std::optional<int> MinutesUntilAboveHorizon(const PlaceOfDate& place, const ObserverValues& values,
                                            const SkyInstant& instant);

// The observer's altitude of a place of date at the instant, degrees.
double AltitudeFor(const PlaceOfDate& place, const ObserverValues& values, const SkyInstant& instant);

}  // namespace starchart
