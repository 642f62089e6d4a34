#pragma once

#include <cstdint>

#include "catalogue/star_table.h"
#include "chart/plotted_table.h"
#include "machine/machine.h"

namespace starchart {

// Switches to the text screen and names the recorded star nearest (x, y): its designation
// and, where it has one, its proper name, from the top-left corner in brown on black.
void IdentifyStar(Machine& machine, const StarTable& stars, const PlottedTable& plotted,
                  std::int16_t x, std::int16_t y);

}  // namespace starchart
