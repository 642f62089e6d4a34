// Night vision: the palette's reds, and the host key that turns them on and off.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

#include "machine/extra_keys.h"
#include "machine/keyboard.h"
#include "machine/palette.h"
#include "machine_rig.h"

namespace starchart {
namespace {

TEST(NightPalette, RedsOnlyEachApartAndBrighterAsTheColourIs) {
    std::set<int> reds;
    for (const Rgb& colour : kNightPalette) {
        EXPECT_EQ(colour.green, 0);
        EXPECT_EQ(colour.blue, 0);
        reds.insert(colour.red);
    }
    EXPECT_EQ(reds.size(), 16u) << "no two colours alike";
    EXPECT_EQ(kNightPalette[0].red, 0) << "black stays black";
    // Brightness as Rec. 709 weighs the day colours: the reds rise in that order.
    auto luma = [](const Rgb& c) { return 0.2126 * c.red + 0.7152 * c.green + 0.0722 * c.blue; };
    std::array<int, 16> order{};
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return luma(kPalette[a]) < luma(kPalette[b]); });
    for (std::size_t k = 1; k < order.size(); ++k) {
        EXPECT_LT(kNightPalette[order[k - 1]].red, kNightPalette[order[k]].red) << order[k - 1] << " " << order[k];
    }
    EXPECT_EQ(&DisplayPalette(false), &kPalette);
    EXPECT_EQ(&DisplayPalette(true), &kNightPalette);
}

TEST(NightVision, ShiftF11TurnsItOnAndOffOnTheMachineAndNeverReachesTheProgram) {
    const auto shiftF11 = PcKeyPress(PcKey::F11, {.shift = true});
    ASSERT_TRUE(shiftF11.has_value());
    EXPECT_EQ(std::get<KeyEvent>(*shiftF11).scanCode, kNightVisionScanCode);
    auto rig = MakeRig(Script().extended(kNightVisionScanCode).key('a').extended(kNightVisionScanCode).key('b'));
    Machine& machine = rig->machine;
    EXPECT_FALSE(machine.video.nightVision);
    EXPECT_EQ(ReadKeystroke(machine), 'a');
    EXPECT_TRUE(machine.video.nightVision);
    EXPECT_EQ(ReadKeystroke(machine), 'b');
    EXPECT_FALSE(machine.video.nightVision);
    // F11 alone is the window's and the page's; on the machine it does nothing.
    auto plain = MakeRig(Script().extended(0x85).key('c'));
    EXPECT_EQ(ReadKeystroke(plain->machine), 'c');
    EXPECT_FALSE(plain->machine.video.nightVision);
}

}  // namespace
}  // namespace starchart
