#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "overlays/overlay_set.h"

namespace CLI {
class App;
}

namespace starchart {

// The start-up options of starchart, starchart-term and starchart-render, as given on the
// command line and not yet checked. Each one present sets setup fields as if typed into the
// menu right after SETUP is loaded; none is on unless given.
// FAITHFUL.md, "Every opt-in option".
struct StartOptions {
    bool tonight = false;  // the end of this night's twilight, a wide view, the overlays
    bool plot = false;     // open on the chart, not the menu
    bool here = false;     // the place of the machine's time zone
    bool noMouse = false;  // no mouse driver: the cursor keys move the crosshairs
    bool now = false;
    std::optional<std::string> time;       // "2027-01-15 21:00", offset optional
    std::optional<std::string> latitude;   // "48.85", "33.87S"
    std::optional<std::string> longitude;  // east positive: "2.35", "74.0W"
    std::optional<std::string> place;      // "Paris", "Paris, France"
    std::vector<std::string> look;         // azimuth and altitude, or nothing
    std::optional<std::string> zoom;
    std::optional<std::string> find;       // a star's name or code
    OverlaySet overlays;                   // --lines, --labels, --compass, --planets, --deep-sky, --grid
    bool night = false;                    // --night: the screen in reds only
    std::optional<std::string> telescope;  // an INDI server: "localhost", "mount.local:7625"
    bool live = false;                     // the interactive programs only: the chart follows the clock

    // Whether any option sets a setup field.
    bool any() const {
        return tonight || here || now || live || time || latitude || longitude || place || !look.empty() || zoom ||
               find;
    }
};

// Adds the shared options to a program's parser: the one definition all three programs use,
// so a new option shows up in each of them, in --help too. Each description ends with an
// example.
void AddStartOptions(CLI::App& app, StartOptions& options);

// Adds --live, which only the interactive programs take (after AddStartOptions).
void AddLiveOption(CLI::App& app, StartOptions& options);

// The option lines of --help for every option of app, in the order they were added.
std::string OptionsHelp(const CLI::App& app);

// Parses arguments (without the program's name) into the options app was given. Returns
// the reason when they cannot be used, one line naming the option, or nothing.
std::optional<std::string> ParseArguments(CLI::App& app, const std::vector<std::string_view>& arguments);

}  // namespace starchart
