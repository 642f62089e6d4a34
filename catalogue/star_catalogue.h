#pragma once

#include <filesystem>
#include <string_view>

#include "catalogue/star_table.h"
#include "platform/machine.h"

namespace starchart {

// One STARS.DAT line (its first 28 characters count) as a star.
StarRecord ConvertStarLine(std::string_view line);

// Reads the bytes of a whole STARS.DAT: lines end at CR (a LF right after it belongs to the
// line end), the data ends at the physical end or at Ctrl-Z.
StarTable ReadStarCatalogue(std::string_view bytes);

// Reads STARS.DAT from a file; a failed open or read ends the program with the run-time
// error report. Reads in pieces, so long lines and large files need little memory.
StarTable ReadStarCatalogueFile(const std::filesystem::path& path);

// Shows the start screen, then reads directory/STARS.DAT.
void LoadStarCatalogue(Machine& machine, const std::filesystem::path& directory, StarTable& table);

}  // namespace starchart
