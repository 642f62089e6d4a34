// Texts from options, file names and the environment as messages show them.

#include "text/quoted_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace starchart {
namespace {

TEST(ShownOnTerminal, EscapesWhatATerminalWouldActOnAndKeepsWhatItShows) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"Paris, France", "Paris, France"},
        {"S\xC3\xA3o Paulo", "S\xC3\xA3o Paulo"},
        {"\xE6\x9D\xB1\xE4\xBA\xAC", "\xE6\x9D\xB1\xE4\xBA\xAC"},  // two ideographs
        {"\xF0\x9F\x8C\x9F", "\xF0\x9F\x8C\x9F"},                  // a four-byte star
        {"x\x1B]0;pwned\a", "x\\x1B]0;pwned\\x07"},                // the title
        {"Nowhere\nstarchart-render: wrote", "Nowhere\\x0Astarchart-render: wrote"},
        {"a\rb\tc\x7F", "a\\x0Db\\x09c\\x7F"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\xC2\x9B"
         "2J",
         "\\xC2\\x9B2J"},  // the C1 CSI in UTF-8
        {"\x9B"
         "2J",
         "\\x9B2J"},  // and as one byte
        {"abc\xE2\x80\xAE"
         "cba",
         "abc\\xE2\\x80\\xAEcba"},  // a right-to-left override
        {"a\xE2\x80\xA8"
         "b",
         "a\\xE2\\x80\\xA8b"},                         // the line separator
        {"\xC0\xAF", "\\xC0\\xAF"},                    // an overlong '/'
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},           // a surrogate
        {"\xE2\x82", "\\xE2\\x82"},                    // cut short
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // beyond U+10FFFF
        {"a\\x1B", "a\\x1B"},                          // its own backslash
    };
    for (const auto& c : cases) EXPECT_EQ(ShownOnTerminal(c.text), c.shown) << c.shown;
}

TEST(QuotedValue, QuotesAndEscapesTheBackslashToo) {
    EXPECT_EQ(QuotedValue("Paris"), "'Paris'");
    EXPECT_EQ(QuotedValue("a\\x1B\x1B"), "'a\\x5Cx1B\\x1B'");
    EXPECT_EQ(QuotedValue(""), "''");
}

}  // namespace
}  // namespace starchart
