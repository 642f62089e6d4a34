#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/star_table.h"
#include "chart/chart_hook.h"
#include "chart/plotted_table.h"
#include "setup/setup_fields.h"

namespace starchart::render {

// The plotted-star table as tab-separated text: header, one line per recorded entry,
// then "plottedCount" and the count.
std::string PlottedTableText(const StarTable& stars, const PlottedTable& plotted);

// The eight setup texts one a line, then each number of ObserverValues as "name<TAB>value".
std::string SetupText(const SetupFields& fields, const ObserverValues& values);

// The lines identification writes on the text screen for the point (x, y) of the chart:
// the rows from the first to the last that is not blank, each without its trailing blanks,
// a blank row between them as an empty line. Objects drawn by overlays are named too when
// one is the nearest.
std::string IdentificationText(const StarTable& stars, const PlottedTable& plotted, std::int16_t x, std::int16_t y,
                               const std::vector<PlottedObject>* objects = nullptr);

}  // namespace starchart::render
