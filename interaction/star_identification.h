#pragma once

#include <cstdint>

#include <vector>

#include "catalogue/star_table.h"
#include "chart/chart_hook.h"
#include "chart/plotted_table.h"
#include "machine/machine.h"

namespace starchart {

// Switches to the text screen and names the recorded star nearest (x, y): its designation
// and, where it has one, its proper name, from the top-left corner in brown on black. Given
// objects that overlays drew, one nearer (x, y) than every recorded star is named instead,
// in a star's layout: "The selected object is Jupiter".
void IdentifyStar(Machine& machine, const StarTable& stars, const PlottedTable& plotted, std::int16_t x, std::int16_t y,
                  const std::vector<PlottedObject>* objects = nullptr);

}  // namespace starchart
