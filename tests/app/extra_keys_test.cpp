#include "machine/extra_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <variant>

#include "options/look_around.h"
#include "overlays/overlay_set.h"

namespace starchart {
namespace {

// What each screen of the program, as it always was, reads from the keyboard: whether every
// typed character acts there, the characters that act, and the scan codes after a zero that
// act. The chart view, crosshair mode and the name screen judge the scan code after a zero
// as a character too ("M" is 4Dh, the right arrow).
struct ScreenReads {
    bool everyCharacter = false;
    std::set<std::uint8_t> characters;
    std::set<std::uint8_t> scanCodes;
};

ScreenReads ReadsOf(KeyScreen screen) {
    switch (screen) {
        case KeyScreen::Menu: return {false, {0x0D}, {0x48, 0x50}};  // Enter; up and down
        case KeyScreen::MenuLine: return {true, {}, {}};             // an extended key does nothing
        case KeyScreen::ChartView: return {false, {'C', 'c', 'M', 'm'}, {'C', 'c', 'M', 'm'}};
        // Every character is a pass of the loop; "S" and "s" end it. The arrows move the cross.
        case KeyScreen::CrosshairMode: return {true, {'S', 's'}, {0x48, 0x50, 0x4B, 0x4D}};
        case KeyScreen::NameScreen: return {false, {'P', 'p'}, {'P', 'p'}};
        case KeyScreen::Host: break;
    }
    ADD_FAILURE() << "no reads for screen " << static_cast<int>(screen);
    return {};
}

std::string Describe(const ExtraKey& extra) {
    return std::string(extra.action) + " (key " + std::to_string(static_cast<int>(extra.key)) + ")";
}

TEST(ExtraKeys, NoneIsAKeyItsScreenReads) {
    for (const ExtraKey& extra : kExtraKeys) {
        if (extra.screen == KeyScreen::Host) continue;  // never reaches the program: the window's and page's tests
        SCOPED_TRACE(Describe(extra));
        const std::optional<InputEvent> input = PcKeyPress(extra.key, extra.modifiers);
        // A key the PC has no code for, or whose code the keyboard read drops, cannot reach
        // the program as it always was.
        if (!input) continue;
        ASSERT_TRUE(std::holds_alternative<KeyEvent>(*input)) << "Ctrl-Break is no extra key";
        const KeyEvent key = std::get<KeyEvent>(*input);
        const ScreenReads reads = ReadsOf(extra.screen);
        EXPECT_EQ(key.character, 0) << "a typed character is read on every screen that reads keys";
        EXPECT_EQ(reads.characters.count(key.character), 0u);
        EXPECT_EQ(reads.scanCodes.count(key.scanCode), 0u) << "scan code " << int(key.scanCode);
    }
}

TEST(ExtraKeys, NoTwoShareAKeyOnAScreen) {
    std::set<std::tuple<PcKey, bool, bool, bool, KeyScreen>> seen;
    for (const ExtraKey& extra : kExtraKeys) {
        const PcModifiers& m = extra.modifiers;
        EXPECT_TRUE(seen.emplace(extra.key, m.shift, m.ctrl, m.alt, extra.screen).second) << Describe(extra);
        // A key the host takes is taken on every screen.
        if (extra.screen != KeyScreen::Host) {
            EXPECT_EQ(seen.count({extra.key, m.shift, m.ctrl, m.alt, KeyScreen::Host}), 0u) << Describe(extra);
        }
    }
}

// The reads above are the screens' own; they must themselves stop the table's keys that do
// collide, or the test would pass on anything.
TEST(ExtraKeys, TheReadsCatchKeysThatWouldCollide) {
    const struct {
        PcKey key;
        PcModifiers modifiers;
        KeyScreen screen;
    } collisions[] = {
        {PcKey::F9, {}, KeyScreen::ChartView},        // 43h is "C"
        {PcKey::Right, {}, KeyScreen::ChartView},     // 4Dh is "M"
        {PcKey::Down, {}, KeyScreen::NameScreen},     // 50h is "P"
        {PcKey::Up, {}, KeyScreen::Menu},             // moves the highlight
        {PcKey::Left, {}, KeyScreen::CrosshairMode},  // moves the cross
    };
    for (const auto& c : collisions) {
        const KeyEvent key = std::get<KeyEvent>(*PcKeyPress(c.key, c.modifiers));
        EXPECT_EQ(ReadsOf(c.screen).scanCodes.count(key.scanCode), 1u) << static_cast<int>(c.key);
    }
}

// Each scan code the chart view's overlays take is one of the table's chart-view keys.
TEST(ExtraKeys, TheOverlayKeysAreInTheTable) {
    std::set<std::uint8_t> tableCodes;
    for (const ExtraKey& extra : kExtraKeys) {
        if (extra.screen != KeyScreen::ChartView) continue;
        if (const auto input = PcKeyPress(extra.key, extra.modifiers)) {
            if (const auto* key = std::get_if<KeyEvent>(&*input)) tableCodes.insert(key->scanCode);
        }
    }
    for (int code = 1; code <= 0xFF; ++code) {
        OverlaySet set;
        if (ToggleOverlay(set, static_cast<std::uint8_t>(code))) {
            EXPECT_EQ(tableCodes.count(static_cast<std::uint8_t>(code)), 1u) << "scan code " << code;
        }
    }
}

// Each look-around step has its key in the table, on the chart view, one key a step; and
// the machine keeps their codes above 84h.
TEST(ExtraKeys, TheLookAroundKeysAreInTheTable) {
    std::set<std::uint8_t> chartViewCodes;
    for (const ExtraKey& extra : kExtraKeys) {
        if (extra.screen != KeyScreen::ChartView) continue;
        if (const auto input = PcKeyPress(extra.key, extra.modifiers)) {
            if (const auto* key = std::get_if<KeyEvent>(&*input)) chartViewCodes.insert(key->scanCode);
        }
    }
    const std::set<std::uint8_t> kept(std::begin(kExtraCodesAboveBasicRead), std::end(kExtraCodesAboveBasicRead));
    std::set<LookStep> steps;
    for (int code = 1; code <= 0xFF; ++code) {
        if (const auto step = LookStepOfScanCode(static_cast<std::uint8_t>(code))) {
            EXPECT_EQ(chartViewCodes.count(static_cast<std::uint8_t>(code)), 1u) << "scan code " << code;
            EXPECT_TRUE(steps.insert(*step).second) << "scan code " << code;
            if (code > kHighestBasicScanCode) {
                EXPECT_EQ(kept.count(static_cast<std::uint8_t>(code)), 1u) << code;
            }
        }
    }
    EXPECT_EQ(steps.size(), 8u);
}

}  // namespace
}  // namespace starchart
