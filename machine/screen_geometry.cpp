/*
 * Turns output sizes into the picture's place in the window, and scales text cells and pointer
 * positions against that place, in whole-number arithmetic. FitScreenArea yields the kind of
 * rectangle that CursorArea and MapPointerToDriverUnits take, so a resize calls for a new one
 * before either is used again. No state is kept between calls.
 */
#include "machine/screen_geometry.h"

#include <algorithm>

#include "machine/machine.h"

namespace starchart {

PixelRect FitScreenArea(int outputWidth, int outputHeight) {
    if (outputWidth <= 0 || outputHeight <= 0) return {};
    int width = outputWidth;
    // Full width is tried first; if that is too tall, the height decides. 1920x1080 would need
    // 1440 rows, so it becomes 1440x1080 with bars of 240 pixels left and right.
    int height = static_cast<int>((static_cast<long long>(outputWidth) * 3 + 2) / 4);
    if (height > outputHeight) {
        height = outputHeight;
        width = static_cast<int>((static_cast<long long>(outputHeight) * 4 + 1) / 3);
        width = std::min(width, outputWidth);
    }
    return {(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

PixelRect CursorArea(int column, int row, const PixelRect& area) {
    constexpr int kFirstLine = 13, kEndLine = 15;  // scan lines 13 and 14
    constexpr long long kWidth = kTextColumns * 8, kHeight = kTextRows * 16;
    const auto x = [&area](long long textX) { return static_cast<int>(area.x + textX * area.width / kWidth); };
    const auto y = [&area](long long textY) { return static_cast<int>(area.y + textY * area.height / kHeight); };
    // Both edges are scaled and then subtracted, so that neighbouring cells meet without gaps.
    // Column and row count from 1.
    const int left = x((column - 1) * 8), right = x(column * 8);
    const int top = y((row - 1) * 16 + kFirstLine), bottom = y((row - 1) * 16 + kEndLine);
    return {left, top, right - left, std::max(1, bottom - top)};
}

DriverPosition MapPointerToDriverUnits(int x, int y, const PixelRect& area) {
    constexpr int kHorizontalUnits = kScreenWidth * 4;
    // An empty area would give clamp an upper bound below its lower one, and then divide by zero.
    if (area.width <= 0 || area.height <= 0) return {};
    const long long dx = std::clamp(x - area.x, 0, area.width - 1);
    const long long dy = std::clamp(y - area.y, 0, area.height - 1);
    // A window pixel counts at its centre, so the first and last ones reach 0 and the end.
    return {static_cast<std::int16_t>((2 * dx + 1) * kHorizontalUnits / (2LL * area.width)),
            static_cast<std::int16_t>((2 * dy + 1) * kScreenHeight / (2LL * area.height))};
}

int SharpPrescaleFactor(int sourceLength, int targetLength, int maxLength) {
    if (sourceLength <= 0) return 1;
    // Rounded up: 320 to 1000 wants 4, but a maxLength of 1024 fits only 3. A source longer than
    // maxLength still gets 1.
    const int wanted = (targetLength + sourceLength - 1) / sourceLength;
    const int fits = maxLength / sourceLength;
    return std::max(1, std::min(wanted, fits));
}

WindowSize ChooseFirstWindowSize(int usableWidth, int usableHeight) {
    constexpr int kBaseWidth = 320, kBaseHeight = 240;
    constexpr int kSmallest = 2, kWhenUnknown = 3;
    if (usableWidth <= 0 || usableHeight <= 0) return {kBaseWidth * kWhenUnknown, kBaseHeight * kWhenUnknown};
    // Leave room for the desktop's panels and the window's frame.
    const int width = usableWidth * 9 / 10;
    const int height = usableHeight * 9 / 10;
    // The tighter side decides: 1920x1080 leaves 1728x972, room for 5 widths but 4 heights, so
    // 1280x960.
    const int factor = std::max(kSmallest, std::min(width / kBaseWidth, height / kBaseHeight));
    return {kBaseWidth * factor, kBaseHeight * factor};
}

}  // namespace starchart
