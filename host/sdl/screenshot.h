#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "host/sdl/screen_image.h"

namespace starchart {

// Screenshots are 1600x1200: 4:3 like the window, and a whole 5x6 block for each pixel of
// the chart, so that both keep their shape and colours exactly.
inline constexpr int kScreenshotWidth = 1600;
inline constexpr int kScreenshotHeight = 1200;

// "starchart-YYYYMMDD-HHMMSS.png" for the local time given, with "-2", "-3", ... before
// the extension while such a file is already in directory.
std::filesystem::path ChooseScreenshotPath(const std::filesystem::path& directory, const std::tm& localTime);

// Writes the screen, enlarged to the screenshot size, as a PNG into directory under a new
// name. Returns the file, or nothing with the reason in whyNot; a failure leaves nothing
// behind and never ends the program. With night vision the picture is in its reds.
std::optional<std::filesystem::path> SaveScreenshotPng(const IndexedPicture& screen,
                                                       const std::filesystem::path& directory, std::string& whyNot,
                                                       bool nightVision = false);

}  // namespace starchart
