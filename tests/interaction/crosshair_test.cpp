#include "interaction/crosshair.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace starchart {
namespace {

// A chart stand-in where every pixel has its own colour pattern, so a restored pixel that
// came from the wrong slot shows.
Machine PatternedMachine() {
    Machine machine;
    machine.video.mode = VideoMode::Graphics;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            machine.video.page[y * kScreenWidth + x] = static_cast<std::uint8_t>(
                (x * 7 + y * 3) % 16 == 2 ? 5 : (x * 7 + y * 3) % 16);
        }
    }
    return machine;
}

std::set<std::pair<int, int>> ChangedPixels(const GraphicsPage& before, const GraphicsPage& after) {
    std::set<std::pair<int, int>> changed;
    for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
        if (before[i] != after[i]) changed.insert({i % kScreenWidth, i / kScreenWidth});
    }
    return changed;
}

// The pixels of a cross at (cx, cy) that lie on the screen.
std::set<std::pair<int, int>> CrossPixels(int cx, int cy) {
    std::set<std::pair<int, int>> pixels;
    for (int d = -4; d <= 4; ++d) {
        if (cy >= 0 && cy < kScreenHeight && cx + d >= 0 && cx + d < kScreenWidth) pixels.insert({cx + d, cy});
        if (cx >= 0 && cx < kScreenWidth && cy + d >= 0 && cy + d < kScreenHeight) pixels.insert({cx, cy + d});
    }
    return pixels;
}

struct CrossCase {
    int x, y;
    std::size_t visiblePixels;
};

class CrossClipping : public ::testing::TestWithParam<CrossCase> {};

TEST_P(CrossClipping, DrawsOnlyOnScreenPixelsAndPutsThemBack) {
    const CrossCase c = GetParam();
    Machine machine = PatternedMachine();
    const GraphicsPage chart = machine.video.page;
    CrosshairState state;
    state.crosshairX = static_cast<std::int16_t>(c.x);
    state.crosshairY = static_cast<std::int16_t>(c.y);

    DrawCrosshair(machine, state);
    EXPECT_EQ(state.drawnX, c.x);
    EXPECT_EQ(state.drawnY, c.y);
    const auto expected = CrossPixels(c.x, c.y);
    EXPECT_EQ(expected.size(), c.visiblePixels);
    for (const auto& [x, y] : expected) {
        EXPECT_EQ(machine.video.page[y * kScreenWidth + x], kCrosshairColour) << x << "," << y;
    }
    // Nothing but the cross changed (the pattern has no green of its own).
    for (const auto& pixel : ChangedPixels(chart, machine.video.page))
        EXPECT_TRUE(expected.count(pixel)) << pixel.first << "," << pixel.second;

    // The centre moves on before the erase, as in crosshair mode.
    state.crosshairX = static_cast<std::int16_t>(c.x + 1);
    EraseCrosshair(machine, state);
    EXPECT_TRUE(machine.video.page == chart) << "the chart is not back after the cross at " << c.x << "," << c.y;
}

INSTANTIATE_TEST_SUITE_P(Centres, CrossClipping,
                         ::testing::Values(CrossCase{160, 100, 17},
                                           CrossCase{1, 100, 14},    // three pixels left of column 0 skipped
                                           CrossCase{318, 198, 11},  // rows 200 to 202 and columns 320 to 322 skipped
                                           CrossCase{0, 0, 9},       // the mouse may put the centre on the frame
                                           CrossCase{319, 199, 9},
                                           CrossCase{-2, 100, 3},  // vertical arm off the screen
                                           CrossCase{323, 50, 1},  // only the left end of the arm
                                           CrossCase{100, -1, 4},  // horizontal arm's row off the screen
                                           CrossCase{100, 200, 4}, CrossCase{5000, 30000, 0}));

TEST(Crosshair, SavesTheCentreInBothArmsBeforeDrawing) {
    Machine machine = PatternedMachine();
    CrosshairState state;
    state.crosshairX = 50;
    state.crosshairY = 60;
    const GraphicsPage chart = machine.video.page;
    auto at = [&](int x, int y) { return chart[y * kScreenWidth + x]; };
    DrawCrosshair(machine, state);
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(state.crosshairSave[0][k], at(46 + k, 60)) << "horizontal slot " << k;
        EXPECT_EQ(state.crosshairSave[1][k], at(50, 56 + k)) << "vertical slot " << k;
    }
}

}  // namespace
}  // namespace starchart
