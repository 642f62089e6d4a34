#pragma once

namespace starchart {

// 2 pi as the chart has always used it, nine decimals (FAITHFUL.md, "Each constant's digits").
inline constexpr double kTwoPi = 6.283185307;

// The chart field: |u| < 1/6 by |v| < 7/60 in projection units, which the screen mapping
// turns into the open ranges 0 < x < 319 and 0 < y < 199.
inline constexpr double kFieldHalfWidth = 0.16666666666;
inline constexpr double kFieldHalfHeight = 0.11666666666;
// 6/sqrt(185): the cosine of the angle from the view centre to a corner of the widest field
// (zoom 0.1). No star the field keeps is nearer the edge of the sky than that.
inline constexpr double kDepthLimit = 0.4411287733;

// The screen mapping: centre column and row, and pixels per projection unit.
inline constexpr double kCentreColumn = 159.5;
inline constexpr double kColumnsPerUnit = 957;
inline constexpr double kCentreRow = 99.5;
inline constexpr double kRowsPerUnit = 852.8571429;  // 5970/7

}  // namespace starchart
