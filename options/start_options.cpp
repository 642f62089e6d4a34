/*
 * Declares the command line with CLI11, prints its help and parses the arguments into a
 * StartOptions. AddStartOptions must run before AddLiveOption, which looks up options already
 * declared in order to exclude them. ParseArguments first checks for values left out and drops
 * replaced --look options, two cases it does not leave to CLI11, and then lets CLI11 fill the
 * fields. Errors of parsing come back as text, with an empty optional for success.
 */
#include "options/start_options.h"

#include <algorithm>

#include <CLI/CLI.hpp>

namespace starchart {

// CLI11 keeps references to the fields of options and writes them while parsing, so options must
// outlive app's last parse. The order of the calls is also the order of the help. Line breaks
// within a description are meant for OptionsHelp, which indents what follows them.
// disable_flag_override makes CLI11 refuse a flag switched off by a value, such as --plot=false.
void AddStartOptions(CLI::App& app, StartOptions& options) {
    app.add_flag("--tonight", options.tonight,
                 "tonight's sky, on the chart at once: the end of twilight (the Sun 18 degrees down)\n"
                 "of the night that holds --time or now, a wide view to the south (north south of\n"
                 "the equator), figures, names, compass and planets; other options change any of it;\n"
                 "the place is --place, --lat and --lon, else that of this machine's time zone\n"
                 "example: --tonight, --tonight --place Paris")
        ->disable_flag_override();
    app.add_flag("--plot", options.plot,
                 "open on the chart, as if \"plot stars\" were chosen; M gives the menu\n"
                 "example: --plot")
        ->disable_flag_override();
    CLI::Option* now = app.add_flag("--now", options.now,
                                    "the date and time of the system clock; without --place, --lat or --lon,\n"
                                    "at the place of this machine's time zone (as --here)\n"
                                    "example: --now")
                           ->disable_flag_override();
    CLI::Option* time =
        app.add_option("--time", options.time,
                       "a date and time, YYYY-MM-DD HH:MM[:SS], with an offset (+01:00, -05:00, Z),\n"
                       "else in the zone of --place, else in this machine's zone (TZ, /etc/localtime);\n"
                       "HH:MM[:SS] alone is today there\n"
                       "example: --time '2027-03-14 21:30', --time 22:00")
            ->type_name("TIME");
    // CLI11 makes an exclusion mutual: giving both options is an error, whichever comes first.
    now->excludes(time);
    CLI::Option* latitude = app.add_option("--lat", options.latitude,
                                           "latitude in degrees, north positive, or with N or S\n"
                                           "example: --lat 48.85, --lat 33.87S")
                                ->type_name("DEG");
    CLI::Option* longitude = app.add_option("--lon", options.longitude,
                                            "longitude in degrees, east positive, or with E or W\n"
                                            "example: --lon 2.35, --lon 74.0W")
                                 ->type_name("DEG");
    // Takes exactly two values, azimuth then altitude. It is kept in a variable because --find,
    // declared further down, excludes it.
    CLI::Option* look = app.add_option("--look", options.look,
                                       "look toward azimuth AZ (degrees from north through east) at altitude ALT\n"
                                       "(degrees above the horizon, 0 to 90)\n"
                                       "example: --look 180 30")
                            ->type_name("AZ ALT")
                            ->expected(2);
    CLI::Option* place =
        app.add_option("--place", options.place,
                       "latitude, longitude and time zone of a place of the bundled table, by its own or\n"
                       "English name; 'City, Country' or 'City, State' picks among namesakes (else the most\n"
                       "populous is taken, and named); --lat and --lon correct it;\n"
                       "without --now or --time, SETUP's date and time are taken as the clock there\n"
                       "example: --place Paris, --place Wien, --place 'Paris, TX'")
            ->type_name("NAME");
    CLI::Option* here = app.add_flag("--here", options.here,
                                     "latitude, longitude and clock of this machine's time zone (TZ, /etc/localtime):\n"
                                     "the principal city of its zone in the system's tzdata\n"
                                     "example: --here")
                            ->disable_flag_override();
    // Each of the two sets the place and its clock, so together they would contradict each other.
    here->excludes(place);
    CLI::Option* zoom = app.add_option("--zoom", options.zoom,
                                       "zoom from 0.1 (widest) to 10\n"
                                       "example: --zoom 2")
                            ->type_name("Z");
    // The overlays, each also turned on and off by its function key in the chart view.
    const struct {
        const char* name;
        // A pointer to member says which bool of OverlaySet the row stands for, so one loop can
        // declare all the overlays. A new overlay needs only its bool and a row here.
        bool OverlaySet::*flag;
        const char* description;
    } overlays[] = {
        {"--lines", &OverlaySet::lines, "draw the constellation figures (F5 in the chart view)\nexample: --lines"},
        {"--labels", &OverlaySet::labels,
         "name the constellations and the bright stars (F6 in the chart view)\nexample: --labels"},
        {"--compass", &OverlaySet::compass,
         "mark N, E, S, W on the horizon and altitudes on the frame\n(F7 in the chart view)\nexample: --compass"},
        {"--planets", &OverlaySet::planets,
         "draw the Sun, the Moon and the planets, which the crosshair names too\n(F8 in the chart view)\n"
         "example: --planets"},
        {"--deep-sky", &OverlaySet::deepSky,
         "draw the galaxies, clusters and nebulae of the Messier, NGC and IC catalogues\n"
         "to magnitude 10, which the crosshair names too (F10 in the chart view)\n"
         "example: --deep-sky"},
        {"--grid", &OverlaySet::grid,
         "draw right ascension and declination, the celestial equator and the ecliptic\n"
         "(Alt+G in the chart view)\nexample: --grid"},
    };
    for (const auto& overlay : overlays) {
        // The flag is bound to the bool inside options, not to the row: the array may go out of
        // scope when the function returns, since CLI11 copies the name and the description.
        app.add_flag(overlay.name, options.overlays.*overlay.flag, overlay.description)->disable_flag_override();
    }
    app.add_flag("--night", options.night,
                 "night vision: every colour in shades of red only, to keep the eyes used to the dark\n"
                 "(Shift+F11 on every screen)\n"
                 "example: --night")
        ->disable_flag_override();
    // Excludes --look, since both decide which way the view is turned.
    CLI::Option* find =
        app.add_option("--find", options.find,
                       "turn the view so that a star stands at the chart's centre (a proper name, a code\n"
                       "as in STARS.DAT, a designation: 'alpha ori', 'alf Ori', '58 Ori'), the Sun, the Moon\n"
                       "or a planet (drawn as --planets draws them), a constellation (by name or\n"
                       "abbreviation, its figure fitted to the view unless --zoom is given), or a deep-sky\n"
                       "object by its Messier, NGC or IC number or common name (turns --deep-sky on);\n"
                       "refused when it is below the horizon\n"
                       "example: --find Betelgeuse, --find '58 Ori', --find Jupiter, --find Orion, --find M31")
            ->type_name("TARGET")
            ->excludes(look);
    app.add_flag("--no-mouse", options.noMouse,
                 "find no mouse driver, as on a PC without one: the cursor keys move the crosshairs\n"
                 "example: --no-mouse")
        ->disable_flag_override();
    CLI::Option* telescope =
        app.add_option("--telescope", options.telescope,
                       "follow a telescope mount on an INDI server (port 7624 unless given) and show\n"
                       "where it points; Ctrl+Insert in crosshair mode or on a name screen sends it\n"
                       "there, Ctrl+Delete stops it\n"
                       "example: --telescope localhost, --telescope mount.local:7625")
            ->type_name("HOST[:PORT]");
    // An option given twice takes its last value, as a later word on a command line corrects
    // an earlier one (--look its last pair: see ParseArguments).
    for (CLI::Option* option : {now, time, latitude, longitude, place, zoom, find, telescope}) {
        // CLI11 would otherwise refuse a repeated single value: with this, --zoom 2 --zoom 3 gives
        // 3. The pointers are still good here because the app owns each option separately, and
        // adding more does not move them.
        option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    }
}

// Kept apart from AddStartOptions, so an app can have those options without --live.
void AddLiveOption(CLI::App& app, StartOptions& options) {
    CLI::Option* live = app.add_flag("--live", options.live,
                                     "the chart follows the system clock, drawn again at each new minute, until M\n"
                                     "goes to the menu; the clock in the setup's zone\n"
                                     "example: --live")
                            ->disable_flag_override();
    // A live chart shows now: a time of its own, or tonight's, would be dropped at once.
    for (const char* name : {"--time", "--tonight"}) {
        // A name that is not declared gives a null pointer and is passed over without an error.
        // Called before AddStartOptions, this would therefore set up no exclusion at all.
        if (CLI::Option* other = app.get_option_no_throw(name)) live->excludes(other);
    }
}

// Lays the help out in two columns, one entry for each option of app, in the order they were
// declared.
std::string OptionsHelp(const CLI::App& app) {
    constexpr std::size_t kDescriptionColumn = 22;
    std::string text;
    for (const CLI::Option* option : app.get_options()) {
        std::string head = "  " + option->get_name();
        if (const std::string type = option->get_type_name(); !type.empty() && option->get_type_size() != 0) {
            head += ' ' + type;
        }
        const std::string indent(kDescriptionColumn, ' ');
        // At least two blanks must separate the columns, so a head of up to 20 characters shares
        // the line with its description. "  --zoom Z" has 10 and is padded by 12; "  --telescope
        // HOST[:PORT]" has 25, so its description starts on the next line.
        if (head.size() + 2 > kDescriptionColumn) {
            text += head + '\n' + indent;
        } else {
            text += head + std::string(kDescriptionColumn - head.size(), ' ');
        }
        for (const char c : option->get_description()) {
            text += c;
            // Each further line of a description starts at the same column as its first.
            if (c == '\n') text += indent;
        }
        text += '\n';
    }
    return text;
}

namespace {

// An option given without its value, followed by another option (--lat --zoom 2), which
// CLI11 would take as the value, leaving the other's value unexpected: the message names the
// option that lacks one.
std::optional<std::string> MissingValue(const CLI::App& app, const std::vector<std::string_view>& arguments) {
    // Gives the option that an argument names, or null for a plain value. Text from an equals sign
    // on is cut off first, so --zoom=2 is known as --zoom. A negative number such as -33.87 starts
    // with a dash too, but names no option and so still counts as a value.
    const auto optionNamed = [&app](std::string_view argument) -> const CLI::Option* {
        if (!argument.starts_with("-") || argument.size() < 2) return nullptr;
        return app.get_option_no_throw(std::string(argument.substr(0, argument.find('='))));
    };
    for (std::size_t k = 0; k < arguments.size(); ++k) {
        // After a bare "--" nothing is an option any more, so there is no value to miss.
        if (arguments[k] == "--") break;
        const CLI::Option* option = optionNamed(arguments[k]);
        // Skips what needs no check: words that name no option, which are left to CLI11, flags,
        // which expect no value, and the form with an equals sign, which carries its value along.
        if (option == nullptr || option->get_items_expected_min() == 0 ||
            arguments[k].find('=') != std::string_view::npos) {
            continue;
        }
        const auto expected = static_cast<std::size_t>(option->get_items_expected_min());
        // Stops at the end of the arguments: an option that lacks values there is left for CLI11
        // to report.
        for (std::size_t v = 1; v <= expected && k + v < arguments.size(); ++v) {
            if (optionNamed(arguments[k + v]) != nullptr) {
                // For --lat --zoom 2 this reads "--lat: its value DEG is missing before --zoom".
                // For --look 180 --zoom 2 the second value is the one found missing.
                return option->get_name() + ": its value " + option->get_type_name() + " is missing before " +
                       std::string(arguments[k + v].substr(0, arguments[k + v].find('=')));
            }
        }
        // Steps over the values just checked; the loop's own increment then reaches the next
        // argument. From --look at 0 with two values, k becomes 2 and then 3.
        k += expected;
    }
    return std::nullopt;
}

// The arguments without each --look and its pair of values that a later --look replaces:
// CLI11 would take all the values of every one together, and refuse them as too many.
std::vector<std::string_view> WithTheLastLook(const std::vector<std::string_view>& arguments) {
    // Positions of the bare word --look before any "--", in rising order, so the last element is
    // the one that counts.
    std::vector<std::size_t> looks;
    for (std::size_t k = 0; k < arguments.size() && arguments[k] != "--"; ++k) {
        if (arguments[k] == "--look") looks.push_back(k);
    }
    std::vector<std::string_view> kept;
    for (std::size_t k = 0; k < arguments.size(); ++k) {
        // The pair must end before the last --look, or skipping it could swallow that option. In
        // --look 180 30 --look 90 45 the positions are 0 and 3: 0 + 2 is less than 3, so the first
        // three arguments go and --look 90 45 stays. An earlier --look without room for its pair
        // is kept, and CLI11 judges it.
        const bool replaced = looks.size() > 1 && k < looks.back() &&
                              std::find(looks.begin(), looks.end(), k) != looks.end() && k + 2 < looks.back();
        if (replaced) {
            k += 2;
            continue;
        }
        // Only views are kept, so the result is good as long as the caller's argument strings are.
        kept.push_back(arguments[k]);
    }
    return kept;
}

}  // namespace

std::optional<std::string> ParseArguments(CLI::App& app, const std::vector<std::string_view>& given) {
    // Checked on the arguments as given, before any are dropped, so a --look that lacks a value is
    // reported even when a later one would replace it. It also means that WithTheLastLook can
    // count on no option standing where a value belongs.
    if (auto missing = MissingValue(app, given)) return missing;
    const std::vector<std::string_view> arguments = WithTheLastLook(given);
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        // This overload takes the vector by reference and uses it up from the back, which is why
        // it gets strings of its own and not the caller's views.
        app.parse(reversed);
    } catch (const CLI::ParseError& error) {
        // The message is copied, as the exception's text does not outlive the handler. Exceptions
        // that are not a ParseError pass on to the caller.
        return std::string(error.what());
    }
    return std::nullopt;
}

}  // namespace starchart
