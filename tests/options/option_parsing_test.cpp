// How the shared options read the words of a command line: the last of an option given twice,
// and a missing value named by its option.

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

#include "options/start_settings.h"

namespace starchart {
namespace {

TEST(OptionParsing, AnOptionGivenTwiceTakesItsLastValueLookToo) {
    const struct {
        std::vector<std::string_view> arguments;
        std::vector<std::string> look;
        std::string message;  // empty: read
    } cases[] = {
        {{"--look", "0", "10", "--zoom", "2", "--look", "90", "20", "--zoom", "3"}, {"90", "20"}, ""},
        {{"--look", "0", "10", "--look", "90", "20", "--look", "180", "30"}, {"180", "30"}, ""},
        // Only whole pairs are replaced: a third value stays one too many.
        {{"--look", "0", "10", "20"}, {}, "--look: At Most 2 required but received 3"},
    };
    for (const auto& c : cases) {
        CLI::App app;
        StartOptions options;
        AddStartOptions(app, options);
        EXPECT_EQ(ParseArguments(app, c.arguments).value_or(""), c.message);
        if (c.message.empty()) {
            EXPECT_EQ(options.look, c.look);
        }
    }
    CLI::App app;
    StartOptions options;
    AddStartOptions(app, options);
    ASSERT_EQ(ParseArguments(app, {"--zoom", "2", "--zoom", "3"}), std::nullopt);
    EXPECT_EQ(options.zoom, "3");
}

TEST(OptionParsing, AMissingValueIsNamedByItsOption) {
    const struct {
        std::vector<std::string_view> arguments;
        std::string message;  // empty: read as given
    } cases[] = {
        {{"--lat", "--zoom", "2"}, "--lat: its value DEG is missing before --zoom"},
        {{"--time", "--now"}, "--time: its value TIME is missing before --now"},
        {{"--look", "10", "--lines"}, "--look: its value AZ ALT is missing before --lines"},
        {{"--place", "--zoom=2"}, "--place: its value NAME is missing before --zoom"},
        {{"--lat"}, "--lat: 1 required DEG missing"},
        // What only looks like an option is a value: a negative number, an unknown word.
        {{"--lat", "-33.87", "--lon", "-70"}, ""},
        {{"--place", "--nowhere"}, ""},
        {{"--lat=--zoom"}, ""},
    };
    for (const auto& c : cases) {
        CLI::App app;
        StartOptions options;
        AddStartOptions(app, options);
        const auto error = ParseArguments(app, c.arguments);
        EXPECT_EQ(error.value_or(""), c.message) << c.arguments.front();
    }
}

}  // namespace
}  // namespace starchart
