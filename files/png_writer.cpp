#include "files/png_writer.h"

#include <png.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "files/file_writer.h"
#include "machine/code_locations.h"
#include "machine/palette.h"
#include "machine/program_end.h"

namespace starchart {

std::vector<std::uint8_t> EncodeIndexedPng(int width, int height, std::span<const std::uint8_t> indices,
                                           bool nightVision) {
    if (width < 1 || height < 1 ||
        indices.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        throw std::invalid_argument("EncodeIndexedPng: the indices do not fill a picture of that size");
    }
    std::vector<std::uint8_t> pixels(indices.begin(), indices.end());
    for (std::uint8_t& pixel : pixels) pixel &= 0x0F;
    const std::array<Rgb, 16>& palette = DisplayPalette(nightVision);
    std::array<png_color, kPalette.size()> colours;
    for (std::size_t i = 0; i < kPalette.size(); ++i) {
        colours[i] = {palette[i].red, palette[i].green, palette[i].blue};
    }

    // libpng's simplified interface: it reports failures in the image record, and with 16
    // palette entries it stores four bits a pixel.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = kPalette.size();
    // Encoded once, into room for the largest file such a picture can make (a little more
    // than its pixels), then cut to the size written.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::vector<std::uint8_t> bytes(size);
    if (png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), width, colours.data()) == 0) {
        throw std::runtime_error(std::string("PNG encoding failed: ") + image.message);
    }
    bytes.resize(size);
    return bytes;
}

void WriteIndexedPng(const std::filesystem::path& path, int width, int height, std::span<const std::uint8_t> indices,
                     bool nightVision) {
    WriteWholeFile(path, EncodeIndexedPng(width, height, indices, nightVision),
                   WriteLocations::All(code_locations::kWritePicture));
}

}  // namespace starchart
