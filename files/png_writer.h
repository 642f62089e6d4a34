#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "machine/program_end.h"

namespace starchart {

// Pictures in the standard 16-colour palette, as palette indices row after row from the top
// left (the low four bits of each byte count), stored as indexed-colour PNG.

// The PNG file's bytes. nightVision stores the palette's reds instead (DisplayPalette).
std::vector<std::uint8_t> EncodeIndexedPng(int width, int height, std::span<const std::uint8_t> indices,
                                           bool nightVision = false);

// Writes the picture to path as WriteWholeFile does, failures reported at kWritePicture.
void WriteIndexedPng(const std::filesystem::path& path, int width, int height, std::span<const std::uint8_t> indices,
                     bool nightVision = false);

}  // namespace starchart
