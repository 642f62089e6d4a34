#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace starchart::render {

struct Point {
    std::int16_t x = 0;
    std::int16_t y = 0;
};

// What a run of starchart-render is asked to do.
struct RenderOptions {
    std::filesystem::path directory = ".";  // where STARS.DAT and SETUP are
    std::filesystem::path picture = "chart.png";
    bool pictureAsked = false;  // --out given
    int scale = 1;
    std::optional<std::filesystem::path> table;
    bool printSetup = false;
    std::optional<Point> identify;
    bool help = false;

    // The picture is written when asked for, or when nothing else is.
    bool writesPicture() const { return pictureAsked || (!table && !printSetup && !identify); }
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
