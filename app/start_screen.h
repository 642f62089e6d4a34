#pragma once

#include <filesystem>

#include "catalogue/star_table.h"
#include "machine/machine.h"

namespace starchart {

// Shows the start screen, then reads directory/STARS.DAT into table.
void LoadStarCatalogue(Machine& machine, const std::filesystem::path& directory, StarTable& table);

}  // namespace starchart
