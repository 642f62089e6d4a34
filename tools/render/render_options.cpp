#include "render_options.h"

#include <charconv>

#include "chart/chart_picture.h"

namespace starchart::render {

namespace {

bool ParseWhole(std::string_view text, long minimum, long maximum, long& value) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && !text.empty() && value >= minimum && value <= maximum;
}

}  // namespace

ParsedOptions ParseRenderOptions(const std::vector<std::string_view>& arguments) {
    ParsedOptions parsed;
    RenderOptions& options = parsed.options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view name = arguments[i];
        // "--out=chart.png" and "--out chart.png" alike.
        std::optional<std::string_view> attached;
        if (const auto equals = name.find('='); name.starts_with("--") && equals != std::string_view::npos) {
            attached = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        auto value = [&]() -> std::optional<std::string_view> {
            if (attached) return attached;
            if (i + 1 < arguments.size()) return arguments[++i];
            return std::nullopt;
        };
        auto fail = [&](std::string message) {
            parsed.error = std::move(message);
            return parsed;
        };

        if (name == "--help" || name == "-h") {
            options.help = true;
        } else if (name == "--print-setup") {
            options.printSetup = true;
        } else if (name == "--dir" || name == "--out" || name == "--table") {
            const auto text = value();
            if (!text || text->empty()) return fail(std::string(name) + " needs a path");
            if (name == "--dir") options.directory = std::filesystem::path(*text);
            if (name == "--out") {
                options.picture = std::filesystem::path(*text);
                options.pictureAsked = true;
            }
            if (name == "--table") options.table = std::filesystem::path(*text);
        } else if (name == "--scale") {
            const auto text = value();
            long scale = 0;
            if (!text || !ParseWhole(*text, 1, kLargestPictureScale, scale)) {
                return fail("--scale needs a whole number from 1 to " + std::to_string(kLargestPictureScale));
            }
            options.scale = static_cast<int>(scale);
        } else if (name == "--identify") {
            if (attached) return fail("--identify takes two numbers: --identify X Y");
            long x = 0, y = 0;
            if (i + 2 >= arguments.size() || !ParseWhole(arguments[i + 1], -32768, 32767, x) ||
                !ParseWhole(arguments[i + 2], -32768, 32767, y)) {
                return fail("--identify needs a column and a row: --identify X Y");
            }
            options.identify = Point{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
            i += 2;
        } else {
            return fail("unknown option " + std::string(arguments[i]));
        }
        if (attached && (name == "--help" || name == "-h" || name == "--print-setup")) {
            return fail(std::string(name) + " takes no value");
        }
    }
    return parsed;
}

std::string RenderUsage() {
    return R"(Usage: starchart-render [OPTION]...
Draws the star chart that starchart's "plot stars" draws, from the STARS.DAT and SETUP
in the current directory, and writes it as a PNG picture. SETUP is normalised as the
program does when it loads it, so the chart is the program's, pixel for pixel.

Options:
  --dir DIR         read STARS.DAT and SETUP from DIR instead
  --out FILE        write the picture to FILE (default chart.png)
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
                    shows on the text screen (the lines of the name screen)
  --help            show this text

The picture is written when --out is given, or when none of --table, --print-setup and
--identify is; files are written only when asked for, each whole or not at all. Options
take their value as the next argument or after "=" (--out=sky.png).

Exit status: 0 on success; 2 for unusable options; when a file cannot be read or written,
the run-time error report ("Runtime error 002 at 0002:001A.") goes to standard error and
its number is the exit status (2 file not found, 3 path not found, 5 access denied, ...).
)";
}

}  // namespace starchart::render
