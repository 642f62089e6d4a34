/*
 * Checks how the 320 by 200 graphics page is cleared, saved, restored and guarded at its edges.
 * Each test sets graphics mode on its own Machine, changes machine.video through PutPixel or
 * directly, and then reads it back. The words in pageWords must be cleared and restored together
 * with the pixels.
 */
#include "machine/graphics.h"

#include <gtest/gtest.h>

#include <memory>

#include "machine/console.h"

namespace starchart {
namespace {

TEST(GraphicsPage, SettingTheModeClearsEveryPixel) {
    Machine machine;
    SetGraphicsMode(machine);
    PutPixel(machine, 10, 20, 14);
    PutPixel(machine, 319, 199, 2);
    machine.video.pageWords.words.push_back({"N", 8, 8, 14});
    EXPECT_EQ(GetPixel(machine, 10, 20), 14);
    SetGraphicsMode(machine);
    EXPECT_TRUE(machine.video.pageWords.words.empty());
    EXPECT_EQ(machine.video.mode, VideoMode::Graphics);
    for (std::int16_t y = 0; y < 200; ++y) {
        for (std::int16_t x = 0; x < 320; ++x) ASSERT_EQ(GetPixel(machine, x, y), 0);
    }
}

TEST(GraphicsPage, SavedPageComesBackAfterTheTextScreen) {
    Machine machine;
    SetGraphicsMode(machine);
    for (std::int16_t y = 0; y < 200; ++y) {
        // Colours step by 7 across and 3 down, modulo 16, so a page shifted by one pixel would not
        // match: (0, 0) is 0, (1, 0) is 7, (0, 1) is 3.
        for (std::int16_t x = 0; x < 320; ++x) PutPixel(machine, x, y, static_cast<std::uint8_t>((x * 7 + y * 3) % 16));
    }
    machine.video.pageWords.words.push_back({"Vega", 10, 20, 7});
    machine.video.pageWords.beneath.assign(machine.video.page.size(), PageWords::kMayCover);
    const VideoMemory before = machine.video;
    auto saved = std::make_unique<SavedGraphicsPage>();
    SaveGraphicsPage(machine, *saved);
    SetTextMode(machine);
    EXPECT_EQ(machine.video.pageWords, PageWords{}) << "the words go with the page";
    // This clears the page again, so the pixels compared below can come only from the saved copy.
    SetGraphicsMode(machine);
    RestoreGraphicsPage(machine, *saved);
    EXPECT_EQ(machine.video.page, before.page);
    EXPECT_EQ(machine.video.pageWords, before.pageWords);
}

// The callers clip; a point off the page still writes and reads nothing outside it.
TEST(GraphicsPage, PointsOffThePageTouchNothing) {
    Machine machine;
    SetGraphicsMode(machine);
    const auto cellsBefore = machine.video.cells;
    // In a page stored row after row, checking only the offset would let (320, 0) through as (0,
    // 1).
    for (auto [x, y] : {std::pair{-1, 0}, {320, 0}, {320, 199}, {0, -1}, {0, 200}, {-32768, -32768}, {32767, 32767}}) {
        PutPixel(machine, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 15);
        EXPECT_EQ(GetPixel(machine, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)), 0);
    }
    for (std::uint8_t pixel : machine.video.page) ASSERT_EQ(pixel, 0);
    EXPECT_EQ(machine.video.cells, cellsBefore);
}

}  // namespace
}  // namespace starchart
