#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace starchart {

// Reads a whole number: leading blanks, optional sign, decimal digits or "$" and hex digits,
// then the end of the text. Not a whole number (or a magnitude above 2147483647) gives 0.
// The result keeps the low 16 bits in two's complement: 70000 gives 4464.
std::int16_t ParseInteger(std::string_view text);

// Reads a decimal number: leading blanks, optional sign, digits with an optional point,
// optional exponent -63..63, then the end of the text. Not a number gives 0; a magnitude
// above about 1.7e38 is not a number, one below about 2.9e-39 reads as 0; never -0.
double ParseReal(std::string_view text);

// "-" for negatives, then the digits without leading zeros.
std::string FormatInteger(long long value);

// Fixed-point text of value with the given number of decimals (0 to 11), blank-padded in
// front to at least width characters: twelve significant digits are kept (cut), then the
// value is rounded at the last decimal, halves away from zero; "-" whenever value < 0.
std::string FormatFixed(double value, int width, int decimals);

}  // namespace starchart
