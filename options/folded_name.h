#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace starchart {

// A name as the options compare names of places and stars: accents dropped ("Zürich" is
// "zurich"), lower case, dots, apostrophes and commas gone, hyphens as blanks, one blank
// between words.
std::string FoldedName(std::string_view name);

// How many letters must be put in, left out or changed to turn one name into the other, for
// telling what a name nearly spelt meant.
std::size_t SpellingDistance(std::string_view a, std::string_view b);

}  // namespace starchart
