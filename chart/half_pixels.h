#pragma once

namespace starchart {

// A star's position as the symbols and the table take it, in one word: twice its column and
// twice its row, each rounded down, as the half column plus the half row times 1024 (under
// 2^19); -1 for a star outside the field.
inline constexpr int kHalfRowShift = 10;
inline constexpr int PackedHalfPixels(int halfColumn, int halfRow) { return halfColumn | halfRow << kHalfRowShift; }
inline constexpr int HalfColumnOf(int packed) { return packed & ((1 << kHalfRowShift) - 1); }
inline constexpr int HalfRowOf(int packed) { return packed >> kHalfRowShift; }

}  // namespace starchart
