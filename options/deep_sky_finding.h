#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include <date/tz.h>

#include "catalogue/star_table.h"
#include "setup/setup_fields.h"

namespace starchart {

// The deep-sky object --find names, as its index in the bundled table: a Messier, NGC or IC
// number or a common name ("M31", "M 31", "NGC 7000", "Andromeda Galaxy"). Nothing for a name
// that is none of these.
std::optional<std::size_t> LookUpDeepSkyObject(std::string_view name);

// Where the chart draws the object at the setup's instant: its true place moved as the
// overlay moves it, as a point of the chart's sky.
StarRecord DeepSkyPoint(std::size_t index, const ObserverValues& values);

// "M31", "NGC 7000": the object's designation.
std::string_view DeepSkyDesignation(std::size_t index);

// Turns the view so that the object stands at the chart's centre where the real sky has it
// at the setup's instant, typing its azimuth and altitude into their fields. Throws
// StartOptionError when it is below the horizon.
// clock, when given, is the place's zone, in which a refusal tells the time.
void AimAtDeepSkyObject(std::size_t index, SetupFields& fields, ObserverValues& values,
                        const date::time_zone* clock = nullptr);

}  // namespace starchart
