// The words the overlays write over a chart, kept beside the page for a backend that writes
// them in its own letters: all of them, exactly where they are painted, and the page beneath
// them with what they may hide.

#include <gtest/gtest.h>

#include <algorithm>

#include "machine/graphics.h"
#include "overlays/overlay_drawing.h"
#include "tests/overlays/overlay_support.h"

namespace starchart::testing {
namespace {

const OverlaySet kAll{true, true, true, true};

struct Case {
    const char* what;
    ObserverValues values;
    OverlaySet set;
};
const Case kCases[] = {
    {"the bundled setup, everything", Values(160, 45, 0.5), kAll},
    {"the widest field, low, everything", Values(180, 20, 0.1), kAll},
    {"the compass alone, looking north", Values(0, 5, 0.1), {false, false, true, false}},
    {"names alone, narrow", Values(160, 45, 2), {false, true, false, false}},
    {"the zenith, figures and planets", Values(200, 90, 0.3), {true, false, false, true}},
};

TEST(PageWords, NoOverlayLeavesThePageWithoutWordsOrRoomForThem) {
    for (const Case& c : kCases) {
        EXPECT_EQ(Draw(c.values, {}).words, PageWords{}) << c.what;
        EXPECT_EQ(Draw(c.values, {}, false).words, PageWords{}) << c.what;
    }
}

TEST(PageWords, TheWordsPaintedOverThePageBeneathGiveTheChart) {
    for (const Case& c : kCases) {
        const DrawnChart chart = Draw(c.values, c.set);
        ASSERT_EQ(chart.words.beneath.size(), chart.page.size()) << c.what;
        const bool writes = c.set.labels || c.set.compass;
        EXPECT_EQ(!chart.words.words.empty(), writes) << c.what;
        // Painting every word kept over the page kept beneath them gives the chart, pixel for
        // pixel: no word is missing, misplaced or of another colour.
        Machine machine;
        SetGraphicsMode(machine);
        for (std::size_t i = 0; i < chart.page.size(); ++i) {
            machine.video.page[i] = chart.words.beneath[i] & 0x0F;
        }
        for (const PageWord& word : chart.words.words) {
            ASSERT_FALSE(word.text.empty()) << c.what;
            DrawText8x8(machine, word.left, word.top, word.text, word.colour, kInsideFrame);
        }
        EXPECT_TRUE(machine.video.page == chart.page) << c.what;
    }
}

TEST(PageWords, NoStarBodyOrFrameMayBeHiddenTheSkyLinesAndGroundMay) {
    for (const Case& c : kCases) {
        const DrawnChart plain = Draw(c.values, {}, false);
        const DrawnChart chart = Draw(c.values, c.set);
        const int horizon = chart.geometry.horizonRow;
        int stars = 0;
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                const std::uint8_t beneath = chart.words.beneath[static_cast<std::size_t>(y * kScreenWidth + x)];
                const bool mayCover = (beneath & PageWords::kMayCover) != 0;
                const bool frame = x == 0 || x == kScreenWidth - 1 || y == 0 || y == kScreenHeight - 1;
                if (frame) {
                    ASSERT_FALSE(mayCover) << c.what << ": the frame at " << x << "," << y;
                } else if (y >= horizon) {
                    ASSERT_TRUE(mayCover) << c.what << ": the ground at " << x << "," << y;
                } else if (plain.at(x, y) != 0) {
                    // A star; only one the colour of a figure's line on that line is taken
                    // for the line, as nothing tells them apart.
                    ++stars;
                    ASSERT_TRUE(!mayCover || (c.set.lines && (beneath & 0x0F) == plain.at(x, y)))
                        << c.what << ": a star at " << x << "," << y;
                } else if ((beneath & 0x0F) == 0) {
                    ASSERT_TRUE(mayCover) << c.what << ": the sky at " << x << "," << y;
                }
            }
        }
        EXPECT_GT(stars, 20) << c.what;
    }
}

TEST(PageWords, AWordWrittenBeforeThePageBeneathIsKeptOnlyAsPixels) {
    Machine machine;
    SetGraphicsMode(machine);
    DrawText8x8(machine, 20, 20, "M31", 13, kInsideFrame);  // under the stars, say
    const GraphicsPage page = machine.video.page;
    KeepPageBeneathWords(machine, ViewGeometry{}, page);
    DrawText8x8(machine, 60, 20, "Vega", 7, kInsideFrame);
    const std::vector<PageWord> expected{{"Vega", 60, 20, 7}};
    EXPECT_EQ(machine.video.pageWords.words, expected);
    // Its pixels are in the page beneath the later words.
    const auto inks = std::count(page.begin(), page.end(), 13);
    EXPECT_GT(inks, 10);
    EXPECT_EQ(std::count_if(machine.video.pageWords.beneath.begin(), machine.video.pageWords.beneath.end(),
                            [](std::uint8_t b) { return (b & 0x0F) == 13; }),
              inks);
}

TEST(PageWords, CharactersOutsideTheClipAreNotKept) {
    Machine machine;
    SetGraphicsMode(machine);
    const PixelBox clip{10, 10, 100, 100};
    // "ab" starts left of the clip: only the "b" has its box's middle inside; "zz" is all
    // outside.
    DrawText8x8(machine, 4, 20, "ab", 7, clip);
    DrawText8x8(machine, 96, 20, "cd", 3, clip);
    DrawText8x8(machine, 200, 20, "zz", 7, clip);
    const std::vector<PageWord> expected{{"b", 12, 20, 7}, {"c", 96, 20, 3}};
    EXPECT_EQ(machine.video.pageWords.words, expected);
}

}  // namespace
}  // namespace starchart::testing
