/*
 * Packs a palette entry into an opaque 0xAARRGGBB value; index 17 wraps to 1.
 */
#include "host/sdl/screen_image.h"

#include "machine/palette.h"

namespace starchart {

std::uint32_t PaletteColour(int index, bool nightVision) {
    const Rgb& c = DisplayPalette(nightVision)[static_cast<std::size_t>(index) & 0x0F];
    return 0xFF000000u | (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
}

}  // namespace starchart
