#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/star_table.h"
#include "overlays/sky_points.h"
#include "text/fixed_text.h"

namespace starchart {

// One end of a figure's line: the star's code, magnitude and place (radians) as the table
// was made for the bundled catalogue.
struct FigureEnd {
    FixedText<6> code;
    double magnitude = 0;
    SkyDirection place;
};

struct FigureLine {
    std::uint8_t constellation = 0;  // index in ConstellationFigures::constellations
    FigureEnd ends[2];
};

struct Constellation {
    std::string abbreviation;  // the IAU's three letters, "CVn"
    std::string name;          // "Canes Venatici"
};

struct ConstellationFigures {
    std::vector<Constellation> constellations;
    std::vector<FigureLine> lines;
};

// The table's text, built into the program from data/constellation_figures.txt.
extern const std::string_view kConstellationFiguresText;

// Reads a table in that form; throws std::invalid_argument naming the line that is wrong.
ConstellationFigures ParseConstellationFigures(std::string_view text);
const ConstellationFigures& BundledConstellationFigures();

// A figure's line on a catalogue's sky: each end at the catalogue star of its code and
// magnitude nearest its place, or, for an end the catalogue lacks, at its own place moved
// as the found ends moved on the whole.
struct PlacedLine {
    std::uint8_t constellation = 0;
    SkyDirection ends[2];
    std::int32_t stars[2] = {0, 0};  // the catalogue slots, 0 for an end placed alone
};

std::vector<PlacedLine> PlaceFigures(const ConstellationFigures& figures, const StarTable& stars);

}  // namespace starchart
