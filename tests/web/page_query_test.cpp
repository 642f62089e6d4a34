/*
 * Pins how the query part of a page address becomes command-line style arguments, and how the help
 * text describes that form. A table of queries goes through QueryArguments, with LookTakesTwo
 * telling it which option takes two values, and each result must match exactly, order included.
 * The last test compares the whole QueryHelp sentence.
 */
#include "host/web/page_query.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace starchart {
namespace {

using Arguments = std::vector<std::string>;

// Under this rule "look=180,30" gives two arguments, while "zoom=1,5" stays whole.
bool LookTakesTwo(std::string_view name) { return name == "look"; }

TEST(QueryArguments, EachPairIsAnOptionAndItsValue) {
    const struct {
        const char* query;
        Arguments expected;
    } cases[] = {
        {"", {}},
        {"?", {}},
        {"?now", {"--now"}},
        {"?lat=48.85&lon=2.35&now", {"--lat", "48.85", "--lon", "2.35", "--now"}},
        {"lat=33.87S", {"--lat", "33.87S"}},                           // without the "?"
        {"?now=&zoom=2", {"--now", "--zoom", "2"}},                    // an empty value is none
        {"?&&zoom=2&", {"--zoom", "2"}},                               // empty pairs count for nothing
        {"?time=2027-03-14+21%3A30", {"--time", "2027-03-14 21:30"}},  // + and escapes
        {"?time=2027-08-12%2023:00%2B02:00", {"--time", "2027-08-12 23:00+02:00"}},
        {"?look=180,30", {"--look", "180", "30"}},
        {"?look=180+30", {"--look", "180", "30"}},
        {"?look=180%2C%2030", {"--look", "180", "30"}},
        {"?zoom=1,5", {"--zoom", "1,5"}},  // one value: commas kept
        {"?lat=50%", {"--lat", "50%"}},    // a broken escape stays
        {"?lat=%zz", {"--lat", "%zz"}},
        {"?=5&lat=1", {"--lat", "1"}},  // no name: no option
    };
    for (const auto& c : cases) {
        // Puts the query into a failure's message, which would otherwise show just the two
        // argument lists.
        SCOPED_TRACE(c.query);
        EXPECT_EQ(QueryArguments(c.query, LookTakesTwo), c.expected);
    }
}

TEST(QueryHelp, NamesEveryOptionInTheAddresssForm) {
    // An empty value prints the bare name; the blank in "AZ ALT" becomes a comma.
    EXPECT_EQ(QueryHelp({{"--now", ""}, {"--lat", "DEG"}, {"--look", "AZ ALT"}}),
              "The address takes now, lat=DEG, look=AZ,ALT, joined by & after a ? (index.html?place=Paris&now); the "
              "README tells each.");
}

}  // namespace
}  // namespace starchart
