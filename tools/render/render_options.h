#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "options/start_options.h"

namespace starchart::render {

struct Point {
    std::int16_t x = 0;
    std::int16_t y = 0;
};

// What a run of starchart-render is asked to do.
struct RenderOptions {
    std::filesystem::path directory = ".";           // where STARS.DAT and SETUP are
    std::optional<std::filesystem::path> starsFile;  // --stars: STARS.DAT elsewhere
    std::optional<std::filesystem::path> setupFile;  // --setup: SETUP elsewhere
    bool check = false;                              // --check: report, draw nothing
    std::filesystem::path picture = "chart.png";
    bool pictureAsked = false;  // --out given
    int scale = 1;
    std::optional<std::filesystem::path> table;
    bool printSetup = false;
    std::optional<Point> identify;
    bool help = false;
    bool version = false;
    bool goTo = false;   // --goto: send the telescope to --find's target and wait for it
    StartOptions start;  // what the options set in the setup once it is loaded

    std::filesystem::path stars() const { return starsFile.value_or((directory / "STARS.DAT").lexically_normal()); }
    std::filesystem::path setup() const { return setupFile.value_or((directory / "SETUP").lexically_normal()); }
    // The picture is written when asked for, or when nothing else is.
    bool writesPicture() const { return pictureAsked || (!table && !printSetup && !identify && !check); }
};

// The options, or the reason they cannot be used.
struct ParsedOptions {
    RenderOptions options;
    std::string error;  // empty when the options are good
};

ParsedOptions ParseRenderOptions(const std::vector<std::string_view>& arguments);

// The text of --help.
std::string RenderUsage();

}  // namespace starchart::render
