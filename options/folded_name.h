#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace starchart {

// A name as the options compare names of places and stars: the Latin alphabets' letters as
// lower-case ASCII ("Zürich" is "zurich", "Straße" "strasse"), marks written alone dropped,
// dots, apostrophes and commas gone, hyphens and tabs as blanks, one blank between words.
// Every other character is kept, and so is a byte that is not UTF-8. The same fold as the
// data tools apply to the tables' names (tools/starcat/fold.py), through the same table.
std::string FoldedName(std::string_view name);

// How many letters must be put in, left out, changed or swapped with the next to turn one
// name into the other, for telling what a name nearly spelt meant.
std::size_t SpellingDistance(std::string_view a, std::string_view b);

// That distance when it is at most limit, else limit + 1: found in time that grows with the
// name's length times the limit, and given up as soon as it must be more.
std::size_t SpellingDistanceUpTo(std::string_view a, std::string_view b, std::size_t limit);

}  // namespace starchart
