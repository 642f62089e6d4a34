#pragma once

#include <cstdint>

#include <vector>

#include "catalogue/star_table.h"
#include "chart/chart_hook.h"
#include "chart/plotted_table.h"
#include "machine/machine.h"

namespace starchart {

// What identifying a point names: an object that overlays drew, nearer than every recorded
// star; else the nearest recorded star; else nothing, when no star is recorded.
struct Selection {
    const PlottedObject* object = nullptr;
    std::int32_t entry = 0;  // of the plotted table, 1-based; 0 for none
};
Selection SelectionAt(const PlottedTable& plotted, std::int16_t x, std::int16_t y,
                      const std::vector<PlottedObject>* objects = nullptr);

// Switches to the text screen and names the recorded star nearest (x, y): its designation
// and, where it has one, its proper name, from the top-left corner in brown on black. Given
// objects that overlays drew, one nearer (x, y) than every recorded star is named instead,
// in a star's layout: "The selected object is Jupiter".
void IdentifyStar(Machine& machine, const StarTable& stars, const PlottedTable& plotted, std::int16_t x, std::int16_t y,
                  const std::vector<PlottedObject>* objects = nullptr);

}  // namespace starchart
