#pragma once

#include "machine/indexed_picture.h"
#include "machine/machine.h"

namespace starchart {

// The largest scale a chart picture is made at: 5120 x 3840 pixels.
inline constexpr int kLargestPictureScale = 16;

// The graphics page as a picture. Scale 1 is the page itself, 320 x 200. A larger scale N
// gives the 4:3 shape the screen shows it in, 320N x 240N: every column N times, every row
// 1.2N times on average, each picture row taking the page row under its centre, so edges
// stay sharp.
IndexedPicture ChartPicture(const GraphicsPage& page, int scale);

}  // namespace starchart
