#pragma once

#include <array>

namespace starchart {

// A letter and what it is compared as: "é" as "e", "ß" as "ss", a mark written on its own as
// nothing. kLetterFolds is sorted by code point (options/letter_folds.cpp, written by
// tools/make-letter-folds from the fold the data tools apply to the tables' names).
struct LetterFold {
    char32_t code;
    const char* fold;
};

extern const std::array<LetterFold, 664> kLetterFolds;

}  // namespace starchart
