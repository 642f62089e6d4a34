// The overlay flags in the options the three programs share.

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include "options/start_settings.h"

namespace starchart {
namespace {

// Feeds whole command lines to a fresh CLI app, resolves the options the parse filled in, and
// compares the four overlays with the expected set. The parse has to come before
// ResolveStartOptions, which works only from what the options then hold. A second case covers a
// flag that is given a value, and the help text.
TEST(OverlayOptions, EachFlagTurnsOnItsOverlayAndSetsNoField) {
    const struct {
        std::vector<std::string_view> arguments;
        // In the order lines, labels, compass, planets, so --labels with --planets expects {false,
        // true, false, true}.
        OverlaySet set;
    } cases[] = {
        {{}, {}},
        {{"--lines"}, {true, false, false, false}},
        {{"--labels", "--planets"}, {false, true, false, true}},
        {{"--compass", "--lines", "--compass"}, {true, false, true, false}},
        {{"--lines", "--labels", "--compass", "--planets", "--zoom", "2"}, {true, true, true, true}},
    };
    for (const auto& c : cases) {
        CLI::App app;
        StartOptions options;
        AddStartOptions(app, options);
        ASSERT_EQ(ParseArguments(app, c.arguments), std::nullopt);
        const StartSettings settings = ResolveStartOptions(options);
        EXPECT_EQ(settings.overlays.lines, c.set.lines);
        EXPECT_EQ(settings.overlays.labels, c.set.labels);
        EXPECT_EQ(settings.overlays.compass, c.set.compass);
        EXPECT_EQ(settings.overlays.planets, c.set.planets);
        // Overlays are no setup field: only --zoom types one in.
        EXPECT_EQ(settings.any(), settings.zoomText.has_value());
    }
}

TEST(OverlayOptions, AFlagTakesNoValueAndHelpListsThemAll) {
    CLI::App app;
    StartOptions options;
    AddStartOptions(app, options);
    // The equals sign ties the value to the flag itself. The error must name that flag, matched
    // here without its dashes.
    const auto error = ParseArguments(app, {"--planets=yes"});
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("planets"), std::string::npos) << *error;
    const std::string help = OptionsHelp(app);
    for (const char* text : {"--lines", "--labels", "--compass", "--planets", "F5", "F6", "F7", "F8"}) {
        EXPECT_NE(help.find(text), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace starchart
