#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <date/tz.h>

#include "catalogue/star_table.h"
#include "options/find_targets.h"
#include "options/start_options.h"
#include "options/telescope_address.h"
#include "setup/setup_fields.h"

namespace starchart {

// A field's text as a start-up option gives it, to be typed in; none without the option.
template <std::size_t Capacity>
using TypedText = std::optional<std::string>;

// What the start-up options set: the texts a user would type into the menu's fields.
struct StartSettings : SetupFieldsOf<TypedText> {
    std::optional<FindTarget> find;  // what the view turns to, once the rest is typed in
    // A place given without a time: SETUP's date and time are read as the clock there.
    const date::time_zone* placeClock = nullptr;
    OverlaySet overlays;                        // what the chart starts with; no field
    bool nightVision = false;                   // the screen starts in reds only; no field
    std::optional<TelescopeAddress> telescope;  // the INDI server whose mount is followed; no field
    bool plot = false;                          // the program opens on the chart
    bool live = false;                          // the chart follows the clock, its fields set as --now sets them
    bool noMouse = false;                       // the program finds no mouse driver
    // The clock messages give their times in: the place's, or this machine's for a time
    // given without a place; nothing when only SETUP's own clock is known.
    const date::time_zone* clock = nullptr;
    // What the options chose that the user should be told (the place taken, tonight's time,
    // the Sun up), one line each, for standard error and the window's title or page's status.
    std::vector<std::string> notices;
    // The options set the time or the place but not both: whether the Sun is up is told once
    // SETUP gives the rest.
    bool sunToTell = false;

    // Whether any field is set.
    bool any() const {
        bool typed = false;
        ForEachField([&](const SetupField&, const auto& text) { typed = typed || text.has_value(); }, *this);
        return typed || find || placeClock != nullptr;
    }
};

// How --tonight's line ends, for the programs that open on the chart with a menu behind it;
// the renderer, which has none, leaves it off.
inline constexpr std::string_view kMenuHint = " M for the menu.";

// A value an option cannot take, told in one line that names the option and the form it
// takes.
struct StartOptionError {
    std::string message;
};

// Checks and converts the options; nothing is read from the files. Throws StartOptionError.
StartSettings ResolveStartOptions(const StartOptions& options);

// Types the texts into the fields after SETUP is loaded, each followed by its field's
// normaliser, in field order, as the menu does for an edit; a star to find sets the
// direction from the date, time and place then in the fields. Throws StartOptionError when
// the star is not in stars or below the horizon. Lines to tell that only the setup could give
// (the Sun up at its moment) are added to notices, when given.
void ApplyStartSettings(const StartSettings& settings, const StarTable& stars, SetupFields& fields,
                        ObserverValues& values, std::vector<std::string>* notices = nullptr);

// The text of a number that a field of capacity characters can hold, with as many decimals
// as fit (at most three): 48.8566 in four characters is "48.9", -33.87 is "-34".
std::string TypedNumber(double value, std::size_t capacity);

}  // namespace starchart
