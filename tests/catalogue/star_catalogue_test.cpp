/*
 * Tests how catalogue text becomes a table of stars, at three levels: whole texts through
 * ReadStarCatalogue, single lines through ConvertStarLine, and text handed over in pieces to
 * StarCatalogueReader. The first tests settle where lines and data end, and later ones rest on
 * that, taking the whole-text result as the reference for every way of cutting the bytes. Field
 * tests work out the expected angles here from the column digits, or from ParseInteger and
 * ParseReal applied to the same columns. Direction tests recompute each direction from the angles
 * stored in the record, so record and direction must agree.
 */
#include "catalogue/star_catalogue.h"
#include "catalogue/star_catalogue_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "catalogue_test_support.h"
#include "text/number_conversions.h"

namespace starchart {
namespace {

using testing::CatalogueFixture;
using testing::ExpectSameStars;
using testing::ReadBytes;
using testing::RoughDirection;
using testing::RoughDirectionOf;
using testing::RoughDirectionsInTableOrder;

// Pi/12 and pi/180 rounded to ten decimals. Some tests below compare results bit for bit, so these
// must stay the very values the conversion multiplies by; a more exact pi would fail them.
constexpr double kRadiansPerHour = 0.2617993878;
constexpr double kRadiansPerDegree = 0.0174532925;

// One code per star in table order, so a comparison checks the number of stars and their order as
// well as the names. An empty line shows up as an empty string.
std::vector<std::string> Codes(const StarTable& table) {
    std::vector<std::string> codes;
    for (const auto& star : table.records()) codes.push_back(star.code.str());
    return codes;
}

// The first member is a fixture's file name in one test and the catalogue text itself in the next.
// As a C string, such text ends at its first zero byte.
struct LineRuleCase {
    const char* fixture;
    std::vector<std::string> codes;
};

// In the mixed file the code "BE\nORI" shows a lone LF taking up one of the six code columns like
// a letter.
TEST(ReadStarCatalogue, FollowsTheLineRulesOfTheFile) {
    const LineRuleCase cases[] = {
        {"cr_lf.dat", {"ALPCMA", "BETORI", "ETAORI"}},
        {"cr_only.dat", {"ALPCMA", "BETORI", "ETAORI"}},
        // A lone LF is an ordinary character: the whole file is one line.
        {"lf_only.dat", {"ALPCMA"}},
        {"ctrl_z_mid_file.dat", {"ALPCMA", "BETORI"}},
        {"ctrl_z_in_line.dat", {"ALPCMA", "BETORI"}},
        {"long_lines.dat", {"ALPCMA", "BETORI"}},
        {"short_lines.dat", {"ALPORI", "GAMORI", "KAPORI", "A"}},
        {"empty_lines.dat", {"ALPCMA", "", "BETORI", ""}},
        {"no_final_line_end.dat", {"ALPCMA", "BETORI"}},
        {"empty.dat", {}},
        {"mixed_line_ends.dat", {"ALPCMA", "", "BE\nORI", "GAMORI", "", "DELORI"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        EXPECT_EQ(Codes(ReadStarCatalogue(ReadBytes(CatalogueFixture(c.fixture)))), c.codes);
    }
}

// A LF is dropped only straight after a CR, so "\r\n\n" leaves one LF to begin the next line.
// Ctrl-Z at a line start adds no star, while Ctrl-Z after some characters ends that line and its
// star is kept. Hence "\r\x1A" gives one empty star, not two.
TEST(ReadStarCatalogue, EndsOfDataAndLinesMeetCorrectly) {
    const LineRuleCase cases[] = {
        {"", {}},
        {"\x1A", {}},
        {"\x1A"
         "ALPCMA\r\n",
         {}},
        {"\r", {""}},
        {"\r\n", {""}},
        {"\n", {"\n"}},
        {"\r\r\n", {"", ""}},
        {"ALPCMA\r\x1A", {"ALPCMA"}},
        {"ALPCMA\r\n\x1A", {"ALPCMA"}},
        {"ALPCMA\r\n\x1A\r\n", {"ALPCMA"}},
        {"ALPCMA\x1A\r\n", {"ALPCMA"}},
        {"ALPCMA\r\n\n", {"ALPCMA", "\n"}},
        {"ALPCMA\n\r\n", {"ALPCMA"}},  // the LF before the CR is in column 7, not read
        {"ALPCMA\r\n\r\n", {"ALPCMA", ""}},
        {"ALPCMA\r\rBETORI", {"ALPCMA", "", "BETORI"}},
        // Ctrl-Z after column 28 still ends the data.
        {"ALPCMA 06451-1643 -1.4  0.00 tail\x1A\r\nBETORI\r\n", {"ALPCMA"}},
        {"ALPCMA 06451-1643 -1.4  0.00 tail\r\nBETORI", {"ALPCMA", "BETORI"}},
        // Past column 28 a LF is skipped like any other character: only the CR ends the line.
        {"ALPCMA 06451-1643 -1.4  0.00\nBETORI\r\nGAMORI", {"ALPCMA", "GAMORI"}},
        {"\r\n\r\n", {"", ""}},
        {"\r\x1A", {""}},
        {"ALPCMA\r\n\n\x1A", {"ALPCMA", "\n"}},
    };
    for (const auto& c : cases) {
        // PrintToString writes control characters as escapes, so a failing case can be told from
        // its neighbours in the output.
        SCOPED_TRACE(::testing::PrintToString(std::string(c.fixture)));
        EXPECT_EQ(Codes(ReadStarCatalogue(c.fixture)), c.codes);
    }
}

TEST(ReadStarCatalogue, ConvertsTheFieldsOfEachStar) {
    const StarTable table = ReadStarCatalogue(ReadBytes(CatalogueFixture("cr_lf.dat")));
    ASSERT_EQ(table.starCount(), 3);

    // The table's own index counts from 1, unlike records(), which counts from 0.
    const StarRecord& sirius = table[1];
    EXPECT_EQ(sirius.code, "ALPCMA");
    // The right ascension is two digits of hours and three of tenths of a minute: 06451 is 6 h
    // 45.1 min, and 451 / 600 turns the tenths into 0.7517 h.
    EXPECT_DOUBLE_EQ(sirius.rightAscension, (6 + 451.0 / 600) * kRadiansPerHour);
    EXPECT_DOUBLE_EQ(sirius.declination, -(16 + 43.0 / 60) * kRadiansPerDegree);
    EXPECT_DOUBLE_EQ(sirius.magnitude, -1.4);
    EXPECT_DOUBLE_EQ(sirius.colourIndex, 0.0);

    // 05 hours and 145 tenths: 5 h 14.5 min.
    const StarRecord& rigel = table[2];
    EXPECT_DOUBLE_EQ(rigel.rightAscension, (5 + 145.0 / 600) * kRadiansPerHour);
    EXPECT_DOUBLE_EQ(rigel.declination, -(8 + 12.0 / 60) * kRadiansPerDegree);
    EXPECT_DOUBLE_EQ(rigel.magnitude, 0.1);
    EXPECT_DOUBLE_EQ(rigel.colourIndex, -0.03);

    // "-" with 00 degrees and 30 minutes: the sign covers the minutes too.
    EXPECT_DOUBLE_EQ(table[3].declination, -0.5 * kRadiansPerDegree);

    // The table keeps each star's direction.
    const RoughDirection kept = RoughDirectionsInTableOrder(table)[1];
    // The list of directions counts from 0, so element 1 is the table's star 2. The comparison is
    // exact because both sides start from the same stored angles.
    const RoughDirection expected = RoughDirectionOf(rigel.rightAscension, rigel.declination);
    EXPECT_EQ(kept.x, expected.x);
    EXPECT_EQ(kept.y, expected.y);
    EXPECT_EQ(kept.z, expected.z);
}

TEST(ReadStarCatalogue, ShortAndEmptyLinesReadMissingGroupsAsZero) {
    const StarTable table = ReadStarCatalogue(ReadBytes(CatalogueFixture("short_lines.dat")));
    ASSERT_EQ(table.starCount(), 4);
    // Stops after column 22: magnitude read, colour index 0.
    EXPECT_DOUBLE_EQ(table[1].rightAscension, (5 + 552.0 / 600) * kRadiansPerHour);
    EXPECT_DOUBLE_EQ(table[1].declination, (7 + 24.0 / 60) * kRadiansPerDegree);
    EXPECT_DOUBLE_EQ(table[1].magnitude, 0.5);
    EXPECT_EQ(table[1].colourIndex, 0);
    // "0525": hours 05 and the two tenths digits that are there.
    EXPECT_DOUBLE_EQ(table[2].rightAscension, (5 + 25.0 / 600) * kRadiansPerHour);
    EXPECT_EQ(table[2].declination, 0);
    EXPECT_EQ(table[2].magnitude, 0);
    for (std::int32_t index : {3, 4}) {
        EXPECT_EQ(table[index].rightAscension, 0);
        EXPECT_EQ(table[index].declination, 0);
    }

    const StarTable withEmpty = ReadStarCatalogue(ReadBytes(CatalogueFixture("empty_lines.dat")));
    const StarRecord& empty = withEmpty[2];
    EXPECT_EQ(empty.code, "");
    EXPECT_EQ(empty.rightAscension, 0);
    EXPECT_EQ(empty.declination, 0);
    EXPECT_EQ(empty.magnitude, 0);
    EXPECT_EQ(empty.colourIndex, 0);
}

TEST(ConvertStarLine, ReadsOnlyTheFirst28ColumnsAndOnlyAnExactMinus) {
    // Columns past 28 would change the colour index and the magnitude if they were read.
    const StarRecord star = ConvertStarLine("ALPCMA 06451-1643 -1.4  0.009 -7");
    // The colour index group is columns 25 to 28, here "0.00"; the 9 in column 29 would make it
    // 0.009.
    EXPECT_DOUBLE_EQ(star.colourIndex, 0.0);
    EXPECT_DOUBLE_EQ(star.magnitude, -1.4);

    const StarRecord plus = ConvertStarLine("ALPCMA 06451+1643 +1.4 +0.65");
    EXPECT_GT(plus.declination, 0);
    EXPECT_DOUBLE_EQ(plus.magnitude, 1.4);
    EXPECT_DOUBLE_EQ(plus.colourIndex, 0.65);

    const StarRecord blankSigns = ConvertStarLine("ALPCMA 06451 1643  1.4  0.65");
    // A blank in a sign column counts as plus; only '-' negates.
    EXPECT_DOUBLE_EQ(blankSigns.declination, plus.declination);

    // Malformed groups read as 0 and the star still loads.
    const StarRecord malformed = ConvertStarLine("XI UMA 1x451-16a3 1,4 -0.6.");
    EXPECT_EQ(malformed.code, "XI UMA");
    EXPECT_DOUBLE_EQ(malformed.rightAscension, 451.0 / 600 * kRadiansPerHour);  // hours "1x" read as 0
    EXPECT_DOUBLE_EQ(malformed.declination, -16 * kRadiansPerDegree);
    // Groups are found by column, not by blanks. The magnitude group here is ",4 " and the colour
    // index group ".6.", and neither is a number.
    EXPECT_EQ(malformed.magnitude, 0);
    EXPECT_EQ(malformed.colourIndex, 0);

    // Leading blanks inside a group are skipped: " 5" hours, "  7" tenths.
    const StarRecord blanks = ConvertStarLine("ALPCMA  5  7- 1 3   .5    .1");
    EXPECT_DOUBLE_EQ(blanks.rightAscension, (5 + 7.0 / 600) * kRadiansPerHour);
    EXPECT_DOUBLE_EQ(blanks.declination, -(1 + 3.0 / 60) * kRadiansPerDegree);
    EXPECT_DOUBLE_EQ(blanks.magnitude, 0.5);
    EXPECT_DOUBLE_EQ(blanks.colourIndex, 0.1);
}

// Unlike ==, this tells -0 from 0, and it accepts a NaN that matches bit for bit.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Plain digits are converted by a shortcut; every spelling of a column must still give, to
// the bit, what the general conversions give for that column's text.
TEST(ConvertStarLine, EachColumnGivesWhatTheGeneralConversionsGive) {
    // Each spelling fills its group exactly: three characters for a magnitude, four for a colour
    // index and five for a whole. Another length would shift the columns after it.
    const char* const magnitudes[] = {"7.2", "0.0", "9.9", "1.4", "12.", ".5 ", "123", "1E1",
                                      " .5", "1. ", "..1", "   ", "+.1", "0.1", "3.3", "-.0"};
    const char* const colours[] = {"0.00", "1.16", "0.65", "9.99", "0.01", "1.23", "12.3", ".125",
                                   "1234", "0.1 ", "1e-2", "-0.0", "2.5.", "0.30", "0.07", "1.10"};
    const char* const wholes[] = {"06451", "23599", "00000", " 5  7", "1x451", "-1-12", "$A$FF", "99999"};
    for (const char* magnitude : magnitudes) {
        for (const char* colour : colours) {
            for (const char* whole : wholes) {
                // The last four characters of the whole also serve as degrees and minutes, so
                // "06451" gives 64 degrees 51 minutes. The magnitude and colour index signs stay
                // blank, which lets their results be compared with the group's text alone.
                const std::string line = std::string("ALPCMA ") + whole + "-" + std::string(whole).substr(1, 4) + "  " +
                                         magnitude + "  " + colour;
                SCOPED_TRACE(line);
                ASSERT_EQ(line.size(), kStarLineColumns);
                const StarRecord star = ConvertStarLine(line);
                const double hours = ParseInteger(line.substr(7, 2));
                const double tenths = ParseInteger(line.substr(9, 3));
                const double degrees = ParseInteger(line.substr(13, 2));
                const double minutes = ParseInteger(line.substr(15, 2));
                // The order of operations matters to the last bit: tenths are divided by 600
                // before the hours are added, and the factor comes last.
                EXPECT_TRUE(SameBits(star.rightAscension, (hours + tenths / 600) * kRadiansPerHour));
                // For "00000" this expects -0, as the minus sign applies to a zero angle too.
                EXPECT_TRUE(SameBits(star.declination, -((degrees + minutes / 60) * kRadiansPerDegree)));
                EXPECT_TRUE(SameBits(star.magnitude, ParseReal(magnitude)));
                EXPECT_TRUE(SameBits(star.colourIndex, ParseReal(colour)));
            }
        }
    }
    // A line that ends inside a column gives that column's first characters to the rules.
    for (std::size_t length = 0; length <= kStarLineColumns; ++length) {
        // At length 11 the line is "ALPCMA 0645", so the tenths group is "45" and the result is 6
        // + 45 / 600 hours.
        const std::string line = std::string("ALPCMA 06451-1643  1.4  0.65").substr(0, length);
        SCOPED_TRACE(line);
        const StarRecord star = ConvertStarLine(line);
        const auto column = [&](std::size_t at, std::size_t count) {
            // substr throws when its start lies past the end, so a group the line never reaches is
            // given as empty text.
            return at > line.size() ? std::string() : line.substr(at, count);
        };
        EXPECT_TRUE(SameBits(star.magnitude, ParseReal(column(19, 3))));
        EXPECT_TRUE(SameBits(star.colourIndex, ParseReal(column(24, 4))));
        EXPECT_TRUE(SameBits(star.rightAscension,
                             (ParseInteger(column(7, 2)) + ParseInteger(column(9, 3)) / 600.0) * kRadiansPerHour));
    }
}

// A large catalogue's sines are looked up once its angles start to repeat: each star's
// direction must still be made of the very sine and cosine of its own angles, whatever angles
// came before (the same ones, others sharing its place, -0 and 0, malformed columns reading
// as large or odd angles).
TEST(StarCatalogueReader, ALargeCatalogueKeepsEveryStarsOwnDirection) {
    // Neighbours chosen to be confused: the same angles with opposite signs, zero with either
    // sign, and right ascensions a tenth of a minute apart.
    const char* const positions[] = {"06451-1643", "06451+1643", "00000-0000", "00000+0000", "23599-8959",
                                     "99999+9999", "12300-4530", "12301-4530", "1x451-16a3", " 5  7- 1 3",
                                     "$F$FF-$F$F", "06450-1643", "06452-1644"};
    std::string bytes;
    for (int k = 0; k < 3 * 4096; ++k) {
        // 7 and the 13 positions share no factor, so the steps visit all 13 before repeating, and
        // each position comes back about 945 times among the 12,288 stars.
        bytes += std::string("ALPCMA ") + positions[(k * 7) % std::size(positions)] + "  1.4  0.65\r\n";
    }
    const StarTable table = ReadStarCatalogue(bytes);
    ASSERT_EQ(table.starCount(), 3 * 4096);
    const std::vector<RoughDirection> kept = RoughDirectionsInTableOrder(table);
    for (std::int32_t index = 1; index <= table.starCount(); ++index) {
        const StarRecord& star = table[index];
        const RoughDirection direction = kept[static_cast<std::size_t>(index - 1)];
        const RoughDirection expected = RoughDirectionOf(star.rightAscension, star.declination);
        // No tolerance is allowed, since a sine taken from a neighbouring angle could be off by
        // very little.
        ASSERT_TRUE(direction.x == expected.x && direction.y == expected.y && direction.z == expected.z)
            << "star " << index;
    }
}

TEST(StarCatalogueReader, GivesTheSameStarsHoweverTheBytesArePieced) {
    for (const char* fixture : {"cr_lf.dat", "cr_only.dat", "mixed_line_ends.dat", "ctrl_z_mid_file.dat",
                                "ctrl_z_in_line.dat", "long_lines.dat", "empty_lines.dat", "no_final_line_end.dat"}) {
        SCOPED_TRACE(fixture);
        const std::string bytes = ReadBytes(CatalogueFixture(fixture));
        const StarTable whole = ReadStarCatalogue(bytes);
        // Both ends are included, so one piece is empty at times. In between, the cut falls inside
        // columns, between a CR and its LF, and on either side of Ctrl-Z.
        for (std::size_t split = 0; split <= bytes.size(); ++split) {
            StarTable pieced;
            StarCatalogueReader reader(pieced);
            reader.feed(std::string_view(bytes).substr(0, split));
            // Fed even when the first piece held the Ctrl-Z, so bytes arriving after the end of
            // data must add nothing.
            reader.feed(std::string_view(bytes).substr(split));
            // feed() cannot know that no more bytes will come, so a last line without a line end
            // is only known to be complete here.
            reader.finish();
            ExpectSameStars(pieced, whole);
        }
        StarTable byteByByte;
        StarCatalogueReader reader(byteByByte);
        // Each view covers a loop variable that is gone after the call, so the reader has to keep
        // its own copy of an unfinished line.
        for (char c : bytes) reader.feed(std::string_view(&c, 1));
        reader.finish();
        ExpectSameStars(byteByByte, whole);
    }
}

}  // namespace
}  // namespace starchart
