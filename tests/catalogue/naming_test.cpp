/*
 * Checks how a six-character star code becomes a readable designation and, for some stars, a
 * proper name. The first three characters are looked up as a Greek letter and the rest as a
 * constellation, while the proper name is looked up by the full code. The second test checks the
 * tables behind these searches, whose results depend on distinct keys of full length.
 */
#include "catalogue/naming.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace starchart {
namespace {

// A code with all that the two lookups should give for it. The flag tells only whether the
// constellation was found; an unknown prefix leaves it true, as in "12 ORI".
struct DesignationCase {
    std::string code;
    const char* designation;
    bool constellationFound;
    const char* properName;  // nullptr: none
};

TEST(ComposeDesignation, NamesStarsAsTheTablesSay) {
    // The two parts are joined by one blank even when either is empty, so "" gives " " and "A"
    // gives "A ". Three blanks before ORI lose two, and the one left plus the joining blank makes
    // the two in front of "Orionis". An unknown constellation part keeps its blanks: "CM " stays
    // as it is.
    const DesignationCase cases[] = {
        {"ALPCMA", "Alpha Canis Majoris", true, "Sirius"},
        {"MU CEN", "Mu Centauri", true, nullptr},
        {"ALPARG", "Alpha Argus", true, "Canopus"},
        {"ALPPER", "Alpha Persei", true, nullptr},
        {"BETPER", "Beta Persei", true, "Algol"},
        {"ALPLEP", "Alpha Leporis", true, nullptr},
        {"TAUTAU", "Tau Tauri", true, nullptr},
        {"ALPCAM", "Alpha Camelopardi", true, nullptr},
        {"OMICET", "Omicron Ceti", true, "Mira"},
        {"BETORI", "Beta Orionis", true, "Rigel"},
        {"ALPUMI", "Alpha Ursae Minoris", true, "Polaris"},
        {"EPSTRA", "Epsilon Trianguli Australis", true, nullptr},  // 27 characters, not cut
        {"ALPXYZ", "Alpha XYZ", false, nullptr},
        // Prefixes no table knows lose at most two trailing blanks.
        {"A  ORI", "A Orionis", true, nullptr},
        {"12 ORI", "12 Orionis", true, nullptr},
        {"   ORI", "  Orionis", true, nullptr},
        {"A 1ORI", "A 1 Orionis", true, nullptr},
        {" A ORI", " A Orionis", true, nullptr},
        // Exact comparisons: no case folding, no blank filling.
        {"alpcma", "alp cma", false, nullptr},
        {"MU", "MU ", false, nullptr},
        {"MU ORI", "Mu Orionis", true, nullptr},
        {"ALPCM ", "Alpha CM ", false, nullptr},
        // Short codes give short parts.
        {"ALPC", "Alpha C", false, nullptr},
        {"ALP", "Alpha ", false, nullptr},
        {"A", "A ", false, nullptr},
        {"", " ", false, nullptr},
        // A longer text is cut to the code's six characters first.
        {"ALPCMAXYZ", "Alpha Canis Majoris", true, "Sirius"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("code '" + c.code + "'");
        const Designation designation = ComposeDesignation(c.code);
        EXPECT_EQ(designation.text, c.designation);
        EXPECT_EQ(designation.constellationFound, c.constellationFound);
        const auto name = FindProperName(c.code);
        if (c.properName == nullptr) {
            // The streamed *name is evaluated only when the check fails, which is exactly when
            // there is a name to print.
            EXPECT_FALSE(name.has_value()) << *name;
        } else {
            // This has to be an ASSERT, since the next line dereferences the name.
            ASSERT_TRUE(name.has_value());
            EXPECT_EQ(*name, c.properName);
        }
    }
}

// Spot checks at fixed positions, counted from 0, catch an entry that was inserted, dropped or
// moved, which the checks on keys further down would not notice.
TEST(NamingTables, HoldTheirEntriesInOrderWithTheMendedTexts) {
    EXPECT_EQ(ConstellationTable[0].abbreviation, "AND");
    EXPECT_EQ(ConstellationTable[6].genitive, "Argus");
    EXPECT_EQ(ConstellationTable[47].abbreviation, "LEP");
    EXPECT_EQ(ConstellationTable[47].genitive, "Leporis");
    EXPECT_EQ(ConstellationTable[80].genitive, "Trianguli Australis");
    EXPECT_EQ(ConstellationTable[88].abbreviation, "VUL");
    // The key includes its trailing blank, because comparisons are exact. "MU CEN" therefore
    // matches with its first three characters, while the bare code "MU" does not.
    EXPECT_EQ(GreekLetterTable[11].code, "MU ");
    EXPECT_EQ(GreekLetterTable[23].name, "Omega");
    EXPECT_EQ(ProperNameTable[18].code, "BETPER");
    EXPECT_EQ(ProperNameTable[18].name, "Algol");
    EXPECT_EQ(ProperNameTable[20].code, "OMICET");

    // Keys are distinct and of full length, so a search can only ever find one entry.
    std::set<std::string> abbreviations, letters, codes;
    for (const auto& entry : ConstellationTable) {
        EXPECT_EQ(entry.abbreviation.length(), 3u);
        // insert() returns false in second when the key is already in the set, so a duplicate
        // fails here and is named in the message.
        EXPECT_TRUE(abbreviations.insert(entry.abbreviation.str()).second) << entry.abbreviation;
    }
    for (const auto& entry : GreekLetterTable) {
        EXPECT_EQ(entry.code.length(), 3u);
        EXPECT_TRUE(letters.insert(entry.code.str()).second) << entry.code;
    }
    for (const auto& entry : ProperNameTable) {
        // Six characters are three for the letter and three for the constellation. A shorter key
        // could not match a full code.
        EXPECT_EQ(entry.code.length(), 6u);
        EXPECT_TRUE(codes.insert(entry.code.str()).second) << entry.code;
        // Every proper name belongs to a star the other tables name in full.
        EXPECT_TRUE(ComposeDesignation(entry.code).constellationFound) << entry.code;
    }
}

}  // namespace
}  // namespace starchart
