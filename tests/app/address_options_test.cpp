/*
 * Checks that a page's address gives the same settings as a command line with the same options,
 * and that a bad option is refused alone instead of spoiling the rest. The first test runs a table
 * of queries, comparing ResolveAddressOptions with what CommandLine resolves from the options that
 * should be taken. The other two look at the settings directly, without the command line to
 * compare with.
 */
#include "app/address_options.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "options/start_options.h"

namespace starchart {
namespace {

// What the same options give on a command line, parsed there in one go.
StartSettings CommandLine(const std::vector<std::string_view>& arguments) {
    CLI::App app;
    StartOptions options;
    AddStartOptions(app, options);
    // No value back means the arguments parsed, so a mistake in a case's own taken list fails
    // here.
    EXPECT_EQ(ParseArguments(app, arguments), std::nullopt);
    return ResolveStartOptions(options);
}

// Expectations go on after a mismatch, so one run shows each field that differs. For find only its
// presence is compared, and live is not compared here.
void ExpectSameSettings(const StartSettings& got, const StartSettings& expected) {
    EXPECT_EQ(got.latitudeText, expected.latitudeText);
    EXPECT_EQ(got.longitudeText, expected.longitudeText);
    EXPECT_EQ(got.dateText, expected.dateText);
    EXPECT_EQ(got.timeText, expected.timeText);
    EXPECT_EQ(got.zoneText, expected.zoneText);
    EXPECT_EQ(got.azimuthText, expected.azimuthText);
    EXPECT_EQ(got.altitudeText, expected.altitudeText);
    EXPECT_EQ(got.zoomText, expected.zoomText);
    EXPECT_EQ(got.find.has_value(), expected.find.has_value());
    EXPECT_EQ(got.placeClock, expected.placeClock);
    EXPECT_EQ(got.overlays.lines, expected.overlays.lines);
    EXPECT_EQ(got.overlays.planets, expected.overlays.planets);
    EXPECT_EQ(got.plot, expected.plot);
    EXPECT_EQ(got.noMouse, expected.noMouse);
}

TEST(AddressOptions, EachOptionIsTakenOrRefusedOnItsOwn) {
    // In a query a plus stands for a space and a comma parts the values of one option: look=180,30
    // matches --look 180 30. A name alone is a flag, as plot is, but is refused where a value is
    // needed, as the bare lat is.
    const struct {
        const char* query;
        std::vector<std::string_view> taken;  // the same options on a command line, less the refused
        std::vector<std::string> refusedStarts;
    } cases[] = {
        {"", {}, {}},
        {"?lat=48.85&lon=2.35&zoom=2", {"--lat", "48.85", "--lon", "2.35", "--zoom", "2"}, {}},
        // An option the programs do not have, or misspelt.
        {"?place=Paris&time=2027-01-15+21:00&frobnicate&plot",
         {"--place", "Paris", "--time", "2027-01-15 21:00", "--plot"},
         {"--frobnicate: no such option"}},
        {"?lat=north&zoom=3", {"--zoom", "3"}, {"--lat 'north'"}},
        {"?place=Pariss&lat=10&lines", {"--lat", "10", "--lines"}, {"--place 'Pariss': no such place"}},
        // One that contradicts an earlier one: the later is refused.
        {"?time=2027-01-15+21:00&now", {"--time", "2027-01-15 21:00"}, {"--now excludes --time"}},
        {"?look=180,30&find=Sirius", {"--look", "180", "30"}, {"--find: --look excludes --find"}},
        // A wrong value given again leaves the right one.
        {"?zoom=2&zoom=99", {"--zoom", "2"}, {"--zoom '99'"}},
        {"?look=180&zoom=1", {"--zoom", "1"}, {"--look"}},
        {"?lat=1&lat&lon=2", {"--lat", "1", "--lon", "2"}, {"--lat"}},
        // The page has no telescope: a page opens no sockets.
        {"?telescope=localhost&zoom=2", {"--zoom", "2"}, {"--telescope: the page has no telescope"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const AddressOptions address = ResolveAddressOptions(c.query);
        ExpectSameSettings(address.settings, CommandLine(c.taken));
        // Stops the test when the counts differ, since the loop below indexes refused by the
        // expected count.
        ASSERT_EQ(address.refused.size(), c.refusedStarts.size());
        for (std::size_t i = 0; i < c.refusedStarts.size(); ++i) {
            // rfind at position 0 matches only at the start, so the rest of a refusal's wording is
            // left open.
            EXPECT_EQ(address.refused[i].rfind(c.refusedStarts[i], 0), 0u) << address.refused[i];
        }
    }
}

TEST(AddressOptions, TheSettingsOfTheTakenOnesAreThere) {
    // Independent of the parser: what the menu's fields get.
    const AddressOptions address = ResolveAddressOptions("?lat=51.5&nonsense=1&zoom=2&plot");
    EXPECT_EQ(address.settings.latitudeText, "51.5");
    EXPECT_EQ(address.settings.zoomText, "2");
    EXPECT_TRUE(address.settings.plot);
    // Here the whole message must match, not just its start.
    EXPECT_EQ(address.refused, std::vector<std::string>{"--nonsense: no such option"});
}

// live comes first, so the time after it is the one refused; timeText still holds a value, from
// the clock.
TEST(AddressOptions, LiveFollowsTheClockAndTakesNoTimeOfItsOwn) {
    const AddressOptions address = ResolveAddressOptions("?live&time=2027-01-15+21:00");
    EXPECT_TRUE(address.settings.live);
    EXPECT_TRUE(address.settings.timeText.has_value()) << "the clock fields set to now, as --now sets them";
    ASSERT_EQ(address.refused.size(), 1u);
    EXPECT_EQ(address.refused[0].rfind("--time", 0), 0u) << address.refused[0];
}

}  // namespace
}  // namespace starchart
