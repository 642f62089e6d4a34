#include "machine/code_page_437.h"

#include <gtest/gtest.h>

namespace starchart {
namespace {

TEST(TextInput, MapsToCodePage437AndDropsWhatItLacks) {
    EXPECT_EQ(TextToCodePage437("45.5 AM"), "45.5 AM");
    EXPECT_EQ(TextToCodePage437("\xC3\xA9"), "\x82");              // é
    EXPECT_EQ(TextToCodePage437("\xC3\x9C\xC3\x9F"), "\x9A\xE1");  // Ü ß
    EXPECT_EQ(TextToCodePage437("\xC2\xB0"), "\xF8");              // °
    EXPECT_EQ(TextToCodePage437("\xE2\x96\x88"), "\xDB");          // full block
    EXPECT_EQ(TextToCodePage437("\xC2\xA0"), "\xFF");              // no-break space
    EXPECT_EQ(TextToCodePage437("\xE2\x82\xAC"), "");              // the euro sign has no place
    EXPECT_EQ(TextToCodePage437("\xF0\x9F\x8C\x9F"
                                "a"),
              "a");                                // nor an emoji
    EXPECT_EQ(TextToCodePage437("\x7F\x09"), "");  // control characters
    EXPECT_EQ(TextToCodePage437("\x80"
                                "b\xC3"),
              "b");  // broken UTF-8 loses only itself
}

}  // namespace
}  // namespace starchart
