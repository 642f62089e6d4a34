#include "machine/screen_geometry.h"

#include <gtest/gtest.h>

namespace starchart {
namespace {

TEST(FitScreenArea, KeepsFourByThreeWithBarsOnTheLongSides) {
    struct Case {
        int width, height;
        PixelRect area;
    };
    const Case cases[] = {
        {960, 720, {0, 0, 960, 720}},        // exactly 4:3: no bars
        {1920, 1080, {240, 0, 1440, 1080}},  // wide: bars left and right
        {800, 1000, {0, 200, 800, 600}},     // tall: bars above and below
        {1000, 700, {33, 0, 933, 700}},      // odd sizes: centred, rounded
        {321, 240, {0, 0, 320, 240}},       {0, 480, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitScreenArea(c.width, c.height), c.area) << c.width << "x" << c.height;
    }
}

TEST(FitScreenArea, AspectStaysWithinAPixelOfFourByThree) {
    for (int width = 320; width <= 2000; width += 37) {
        for (int height = 240; height <= 1500; height += 41) {
            const PixelRect a = FitScreenArea(width, height);
            EXPECT_TRUE(a.width == width || a.height == height);
            EXPECT_LE(a.width, width);
            EXPECT_LE(a.height, height);
            EXPECT_NEAR(a.width * 3.0, a.height * 4.0, 4.0) << width << "x" << height;
        }
    }
}

TEST(CursorArea, IsTheUnderlineOfItsCell) {
    // Exactly twice the 640x400 text screen: scan lines 13 and 14 become rows 26 to 29.
    EXPECT_EQ(CursorArea(1, 1, PixelRect{0, 0, 1280, 800}), (PixelRect{0, 26, 16, 4}));
    EXPECT_EQ(CursorArea(80, 25, PixelRect{0, 0, 1280, 800}), (PixelRect{1264, 24 * 32 + 26, 16, 4}));
    // Between bars, and so small that the two lines make less than one pixel.
    EXPECT_EQ(CursorArea(23, 4, PixelRect{100, 50, 320, 240}), (PixelRect{100 + 88, 50 + 36, 4, 1}));
}

TEST(MapPointerToDriverUnits, CornersBarsAndOutsideClampToTheScreen) {
    const PixelRect area{240, 0, 1440, 1080};  // a 1920x1080 window
    struct Case {
        int x, y;
        DriverPosition expected;
    };
    const Case cases[] = {
        {240, 0, {0, 0}},                                         // top left corner of the screen
        {1679, 1079, {1279, 199}},                                // bottom right corner
        {1679, 0, {1279, 0}},                                     // top right
        {240, 1079, {0, 199}},                                    // bottom left
        {100, 500, {0, 92}},                                      // over the left bar
        {1900, 500, {1279, 92}},                                  // over the right bar
        {-50, -50, {0, 0}},                                       // outside the window
        {5000, 5000, {1279, 199}}, {240 + 720, 540, {640, 100}},  // the centre: column 160, row 100
        {240 + 3, 4, {3, 0}},                                     // 4.5 window pixels make one column, 5.4 one row:
        {240 + 4, 5, {4, 1}},                                     // pixels count at their centres
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MapPointerToDriverUnits(c.x, c.y, area), c.expected) << c.x << "," << c.y;
    }
}

TEST(MapPointerToDriverUnits, EveryPixelColumnAndRowIsReachable) {
    const PixelRect area{0, 0, 640, 480};
    bool columns[320] = {};
    bool rows[200] = {};
    for (int x = 0; x < 640; ++x) columns[MapPointerToDriverUnits(x, 0, area).horizontal / 4] = true;
    for (int y = 0; y < 480; ++y) rows[MapPointerToDriverUnits(0, y, area).vertical] = true;
    for (bool seen : columns) EXPECT_TRUE(seen);
    for (bool seen : rows) EXPECT_TRUE(seen);
}

TEST(SharpPrescaleFactor, EnlargesToAtLeastTheTargetWithinTheLimit) {
    EXPECT_EQ(SharpPrescaleFactor(320, 1280, 4096), 4);   // exact
    EXPECT_EQ(SharpPrescaleFactor(200, 960, 4096), 5);    // 4.8 rounds up
    EXPECT_EQ(SharpPrescaleFactor(640, 400, 4096), 1);    // shrinking: never below 1
    EXPECT_EQ(SharpPrescaleFactor(320, 8000, 4096), 12);  // held by the texture limit
}

TEST(ChooseFirstWindowSize, TakesTheLargestMultipleThatLeavesAMargin) {
    EXPECT_EQ(ChooseFirstWindowSize(1920, 1050), (WindowSize{960, 720}));
    EXPECT_EQ(ChooseFirstWindowSize(2560, 1400), (WindowSize{1600, 1200}));
    EXPECT_EQ(ChooseFirstWindowSize(1366, 738), (WindowSize{640, 480}));
    EXPECT_EQ(ChooseFirstWindowSize(800, 560), (WindowSize{640, 480}));  // small screens still get 640x480
    EXPECT_EQ(ChooseFirstWindowSize(0, 0), (WindowSize{960, 720}));      // unknown desktop
}

}  // namespace
}  // namespace starchart
