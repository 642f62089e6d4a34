#pragma once

#include <string>
#include <string_view>

namespace starchart {

// Substring from 1-based position p, at most n characters. A position below 1 counts as 1;
// a position beyond the end, or a count of 0 or less, gives the empty text.
std::string_view Substring(std::string_view text, int position, int count);

// 1-based position of the first occurrence of c in text, 0 when it does not occur.
int Position(char c, std::string_view text);

// Joining texts yields at most 255 characters.
std::string Join(std::string_view a, std::string_view b);

}  // namespace starchart
