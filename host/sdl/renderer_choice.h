#pragma once

#include <filesystem>

namespace starchart {

// Whether OpenGL would be drawn by a graphics processor: there is a DRM device for it under
// deviceDirectory (/dev/dri), and Mesa is not told to draw in software (alwaysSoftware,
// the value of LIBGL_ALWAYS_SOFTWARE, or null). Where it would not, a 320x200 picture is
// better copied to the window by SDL's own software renderer: a software OpenGL driver and
// its compiler cost some hundred megabytes of memory for nothing.
bool GraphicsProcessorDrawsOpenGl(const std::filesystem::path& deviceDirectory, const char* alwaysSoftware);

}  // namespace starchart
