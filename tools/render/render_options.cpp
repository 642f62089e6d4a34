/*
 * Turns the command line into RenderOptions, or into a one-line reason for refusing it, and
 * composes the --help text. CLI11 first collects paths and numbers as plain strings; after a
 * successful parse they are checked here and copied into the typed fields, so a wrong value is
 * refused in this code's own words. The shared start options come from AddStartOptions both for
 * parsing and for the help, which keeps the two in step. No file is opened here, and the caller
 * must look at the error before it uses the options.
 */
#include "render_options.h"

#include <charconv>
#include <utility>

#include <CLI/CLI.hpp>

#include "chart/chart_picture.h"

namespace starchart::render {

namespace {

// Accepts a number only when the whole text is used up: "12x" stops at the x and is refused, as
// are an empty text and a number too large for a long. The plus is removed by hand because
// from_chars takes a leading minus but no plus. value may be overwritten even when the answer is
// false: "40000" with a maximum of 32767 stores 40000 and then fails the range test.
bool ParseWhole(std::string_view text, long minimum, long maximum, long& value) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && !text.empty() && value >= minimum && value <= maximum;
}

}  // namespace

// Stops at the first fault found. The options returned with an error may be half filled and are
// not meant to be used.
ParsedOptions ParseRenderOptions(const std::vector<std::string_view>& arguments) {
    ParsedOptions parsed;
    RenderOptions& options = parsed.options;
    // CLI11 keeps references to these variables and fills them during the parse, so they must live
    // at least as long as the parse does.
    std::string directory, picture, table, scale, stars, setup;
    std::vector<std::string> identify;
    CLI::App app;
    // Without arguments this removes CLI11's built-in help flag, which frees the names --help and
    // -h for the ordinary flag below; main then prints RenderUsage itself.
    app.set_help_flag();
    AddStartOptions(app, options.start);
    app.add_option("--dir", directory);
    app.add_option("--stars", stars);
    app.add_option("--setup", setup);
    // With the override disabled, "--check=false" is refused instead of quietly switching the flag
    // off.
    app.add_flag("--check", options.check)->disable_flag_override();
    app.add_option("--out", picture);
    app.add_option("--scale", scale);
    app.add_option("--table", table);
    app.add_flag("--print-setup", options.printSetup)->disable_flag_override();
    app.add_option("--identify", identify)->expected(2);
    app.add_flag("--help,-h", options.help)->disable_flag_override();
    app.add_flag("--version", options.version)->disable_flag_override();
    app.add_flag("--goto", options.goTo)->disable_flag_override();
    // As before the shared options came: an option given twice takes its last value.
    for (const char* name :
         {"--dir", "--stars", "--setup", "--check", "--out", "--scale", "--table", "--print-setup", "--help"}) {
        app.get_option(name)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    }
    if (auto error = ParseArguments(app, arguments)) {
        parsed.error = std::move(*error);
        return parsed;
    }
    // Counts uses on the command line, which tells an option left out from one given an empty
    // text, as in --dir "".
    auto given = [&](const char* name) { return app.count(name) != 0; };
    auto fail = [&](std::string message) {
        parsed.error = std::move(message);
        return parsed;
    };
    // An empty path is refused because it would not fail by itself: an empty directory joined with
    // STARS.DAT is just STARS.DAT, so a script's unset variable would silently read the current
    // directory. Only the first pair names its type; the others are converted to it.
    for (const auto& [name, text] : {std::pair{"--dir", &directory},
                                     {"--stars", &stars},
                                     {"--setup", &setup},
                                     {"--out", &picture},
                                     {"--table", &table}}) {
        if (given(name) && text->empty()) return fail(std::string(name) + " needs a path");
    }
    if (given("--dir")) options.directory = directory;
    if (given("--stars")) options.starsFile = stars;
    if (given("--setup")) options.setupFile = setup;
    // picture has a default name, so its value cannot show whether it was asked for. The flag
    // makes "--table t.txt --out chart.png" write both files, while "--table t.txt" alone writes
    // just the table.
    if (given("--out")) {
        options.picture = picture;
        options.pictureAsked = true;
    }
    if (given("--table")) options.table = table;
    if (given("--scale")) {
        long value = 0;
        // "2.5" is refused too, since parsing stops at the point.
        if (!ParseWhole(scale, 1, kLargestPictureScale, value)) {
            return fail("--scale needs a whole number from 1 to " + std::to_string(kLargestPictureScale));
        }
        options.scale = static_cast<int>(value);
    }
    // Checked after the whole line is parsed, so the order of the three options does not matter.
    if (options.goTo && (!options.start.telescope || !options.start.find)) {
        return fail("--goto needs --telescope and --find (--telescope localhost --find Vega --goto)");
    }
    if (given("--identify")) {
        long x = 0, y = 0;
        // The limits are those of std::int16_t, which makes the casts below lossless. A point off
        // the chart is allowed: "400 100" passes. The two at() calls rely on expected(2) above.
        if (!ParseWhole(identify.at(0), -32768, 32767, x) || !ParseWhole(identify.at(1), -32768, 32767, y)) {
            return fail("--identify needs a column and a row: --identify X Y");
        }
        options.identify = Point{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    }
    return parsed;
}

// Nothing is parsed here. The app exists so that OptionsHelp can list the shared options, and
// unused is there because they need something to refer to; it is declared before they are added
// and outlives their use.
std::string RenderUsage() {
    CLI::App app;
    app.set_help_flag();
    StartOptions unused;
    AddStartOptions(app, unused);
    // The limits in this text are typed in by hand: the largest scale has to follow
    // kLargestPictureScale, and the 120 s the wait in render_telescope.cpp.
    return R"(Usage: starchart-render [OPTION]...
Draws the star chart that starchart's "plot stars" draws, from the STARS.DAT and SETUP
in the current directory, and writes it as a PNG picture. SETUP is normalised as the
program does when it loads it, so the chart is the program's, pixel for pixel.

Setup options, applied as if typed into the menu once SETUP is loaded (--print-setup
shows the result):
)" + OptionsHelp(app) +
           R"(
Output options:
  --dir DIR         read STARS.DAT and SETUP from DIR instead
  --stars FILE      read the catalogue from FILE instead of STARS.DAT
  --setup FILE      read the setup from FILE instead of SETUP
  --check           draw nothing: read both files and report, by line number, every record
                    the program reads as something other than what it seems to say (a group
                    that is no number, a stray sign, text past column 28, a constellation it
                    does not know, an early Ctrl-Z, LF-only line ends, a setup line cut to
                    its field, a value pulled into range); exit status 1 when there is any
  --out FILE        write the picture to FILE (default chart.png); "-" writes it to
                    standard output
  --scale N         1 (the default) gives the 320x200 chart as it is; N from 2 to 16 gives
                    a picture of 320N x 240N pixels in the screen's 4:3 shape, sharply
                    scaled (each column N times, each row 1.2N times on average)
  --table FILE      write the plotted-star table to FILE as tab-separated text: a header
                    line "entry starIndex x y code magnitude", one line for each recorded
                    star (at most 400, in drawing order), then "plottedCount" and the number
                    of stars drawn, which may exceed 400
  --print-setup     print the eight setup texts as normalised, one a line, then the
                    numbers the chart uses, one "name<TAB>value" a line
  --identify X Y    print what identifying the star nearest column X, row Y of the chart
                    shows on the text screen (the lines of the name screen); with
                    --planets a body nearer than every star is named instead
  --goto            with --telescope and --find: send the telescope to what --find names
                    (its apparent place now), wait until the mount reports it is there (at
                    most 120 s) and print where it then points; exit status 1 when it did not
                    get there or the telescope cannot be used
  --help            show this text
  --version         show the version

The picture is written when --out is given, or when none of --table, --print-setup,
--identify and --check is; files are written only when asked for, each whole or not at
all. Options take their value as the next argument or after "=" (--out=sky.png).

Examples:
  starchart-render --tonight --place Paris --out tonight.png
  starchart-render --place Paris --now --out now.png
  starchart-render --place 'Sydney, Australia' --time '2027-01-01 00:30' --find Canopus --zoom 2
  starchart-render --setup ~/sky/SETUP --stars big/STARS.DAT --print-setup --out -
  starchart-render --check
  starchart-render --telescope localhost --find Vega --goto --out pointing.png

Exit status: 0 on success; 1 when --check reports anything; 2 for unusable options (and
for a star to find that is not in STARS.DAT or below the horizon); when a file cannot be read or written,
the run-time error report ("Runtime error 002 at 0002:001A.") goes to standard error and
its number is the exit status (2 file not found, 3 path not found, 5 access denied, ...).
)";
}

}  // namespace starchart::render
