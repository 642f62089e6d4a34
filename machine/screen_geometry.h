#pragma once

#include <cstdint>

namespace starchart {

// A rectangle in window or renderer pixels.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Where the screen goes in an output of the given size: the largest 4:3 area, centred, with
// black bars on the two other sides. Both screens fill it (a 320x200 pixel is 1.2 times as
// tall as wide).
PixelRect FitScreenArea(int outputWidth, int outputHeight);

// Where the text cursor of cell (column, row) goes in a screen area: the PC's underline,
// scan lines 13 and 14 of the cell's 16, at least one output pixel high.
PixelRect CursorArea(int column, int row, const PixelRect& area);

// The mouse position in driver units for the pointer at (x, y) of a window whose screen
// area is area: horizontal 0-1279 (4 per pixel column), vertical 0-199 (1 per pixel row).
// Over a bar or outside the window the nearest edge of the screen counts.
struct DriverPosition {
    std::int16_t horizontal = 0;
    std::int16_t vertical = 0;
    friend bool operator==(const DriverPosition&, const DriverPosition&) = default;
};
DriverPosition MapPointerToDriverUnits(int x, int y, const PixelRect& area);

// The whole-number factor a source of sourceLength pixels is first enlarged by (without
// smoothing) before it is smoothed to targetLength, so that pixel edges stay sharp; the
// enlarged length stays within maxLength.
int SharpPrescaleFactor(int sourceLength, int targetLength, int maxLength);

// The window's first size on a desktop whose usable area is given (0 when unknown): the
// largest whole multiple of 320x240 that leaves a margin, at least 640x480.
struct WindowSize {
    int width = 0, height = 0;
    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};
WindowSize ChooseFirstWindowSize(int usableWidth, int usableHeight);

}  // namespace starchart
