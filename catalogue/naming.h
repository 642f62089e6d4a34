#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "text/fixed_text.h"

namespace starchart {

struct ConstellationEntry {
    FixedText<3> abbreviation;
    FixedText<19> genitive;
};
struct GreekLetterEntry {
    FixedText<3> code;
    FixedText<7> name;
};
struct ProperNameEntry {
    FixedText<6> code;
    FixedText<10> name;
};

extern const std::array<ConstellationEntry, 89> ConstellationTable;
extern const std::array<GreekLetterEntry, 24> GreekLetterTable;
extern const std::array<ProperNameEntry, 21> ProperNameTable;

struct Designation {
    FixedText<27> text;               // e.g. "Alpha Canis Majoris"
    bool constellationFound = false;  // whether the constellation part is in ConstellationTable
};

// The Greek letter (or trimmed prefix) and the constellation's genitive of a star code.
Designation ComposeDesignation(std::string_view code);

// The proper name of a star code, when it has one.
std::optional<FixedText<10>> FindProperName(std::string_view code);

}  // namespace starchart
