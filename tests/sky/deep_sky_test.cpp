// The deep-sky table: reading it, the bundled one, and finding an object by name.

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "sky/deep_sky.h"

namespace starchart {
namespace {

// Checks the deep-sky table from text to lookup: small tables written in place go through
// ReadDeepSkyTable, well formed and malformed, and the bundled one from DeepSkyCatalogue is
// checked for completeness and then searched by name. FindDeepSkyObject gives an index into the
// very list it was passed, or nothing. The tests share no state of their own and can run in any
// order.
TEST(DeepSkyTable, ALineGivesEveryFieldAndEmptyOnesAreLeftUnset) {
    const auto objects = ReadDeepSkyTable(
        "# designation\tother\tkind\tra\tdec\tmag\tmajor\tminor\tangle\tnames\n"
        "M31\tNGC 224\tG\t10.68479\t41.26906\t4.36\t177.83\t69.66\t35\tAndromeda Galaxy;Great Nebula\r\n"
        "\n"
        "M73\tNGC 6994\tO\t314.73321\t-12.63550\t\t\t\t\t\n");
    ASSERT_EQ(objects.size(), 2u);
    const DeepSkyObject& m31 = objects[0];
    EXPECT_EQ(m31.designation, "M31");
    EXPECT_EQ(m31.other, "NGC 224");
    EXPECT_EQ(m31.kind, DeepSkyKind::Galaxy);
    // The table holds degrees and the object radians: 10.68479 degrees becomes about 0.18648. The
    // angle is converted likewise, while the two axes stay as written.
    EXPECT_NEAR(m31.rightAscension, 10.68479 * 0.017453292519943295, 1e-12);
    EXPECT_NEAR(m31.declination, 41.26906 * 0.017453292519943295, 1e-12);
    EXPECT_TRUE(m31.hasMagnitude);
    EXPECT_DOUBLE_EQ(m31.magnitude, 4.36);
    EXPECT_DOUBLE_EQ(m31.majorAxis, 177.83);
    EXPECT_DOUBLE_EQ(m31.minorAxis, 69.66);
    EXPECT_NEAR(m31.angle, 35 * 0.017453292519943295, 1e-12);
    // Names are split at the semicolon. This also shows that the carriage return is dropped, as it
    // would otherwise cling to the last name.
    EXPECT_EQ(m31.names, (std::vector<std::string>{"Andromeda Galaxy", "Great Nebula"}));
    EXPECT_EQ(DeepSkyName(m31), "M31 (Andromeda Galaxy)");
    const DeepSkyObject& m73 = objects[1];
    // Zero is a real magnitude, so a missing one needs a flag; a missing size simply reads as 0.
    EXPECT_FALSE(m73.hasMagnitude);
    EXPECT_EQ(m73.majorAxis, 0);
    EXPECT_TRUE(m73.names.empty());
    EXPECT_EQ(DeepSkyName(m73), "M73");
}

TEST(DeepSkyTable, ALineNotOfItsFormIsRefusedByNumber) {
    // Ten fields take nine tabs, and the first line has eight. Right ascension 360 is refused, so
    // the upper end of its range is exclusive.
    const char* const bad[] = {
        "M1\tNGC 1952\tN\t83.6\t22.0\t8.4\t8\t4\t",      // a field short
        "M1\tNGC 1952\tX\t83.6\t22.0\t8.4\t8\t4\t\t",    // no such kind
        "M1\tNGC 1952\tN\t360\t22.0\t8.4\t8\t4\t\t",     // right ascension out of range
        "M1\tNGC 1952\tN\t83.6\t-90.5\t8.4\t8\t4\t\t",   // declination out of range
        "M1\tNGC 1952\tN\t83.6\t22.0\teight\t8\t4\t\t",  // magnitude no number
        "M1\tNGC 1952\tN\t83.6\t22.0\t8.4\t-8\t4\t\t",   // negative size
        "\tNGC 1952\tN\t83.6\t22.0\t8.4\t8\t4\t\t",      // no designation
        "M1\tNGC 1952\tN\t83.6x\t22.0\t8.4\t8\t4\t\t",   // trailing characters
    };
    for (const char* line : bad) {
        try {
            ReadDeepSkyTable(std::string("# header\n") + line + "\n");
            ADD_FAILURE() << "read: " << line;
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find("line 2"), std::string::npos) << error.what();
        }
    }
}

TEST(DeepSkyTable, TheBundledTableHasEveryMessierObjectAndEveryKind) {
    const std::vector<DeepSkyObject>& objects = DeepSkyCatalogue();
    std::set<std::string> messier;
    std::set<DeepSkyKind> kinds;
    for (const DeepSkyObject& object : objects) {
        if (object.designation.starts_with("M")) {
            // insert() reports false for a designation already in the set, which catches
            // duplicates.
            EXPECT_TRUE(messier.insert(object.designation).second);
        }
        kinds.insert(object.kind);
    }
    EXPECT_EQ(messier.size(), 110u);
    // With exactly 110 designations in the set and M1 to M110 all found, there is no room for a
    // stray one such as M111.
    for (int n = 1; n <= 110; ++n) EXPECT_TRUE(messier.contains("M" + std::to_string(n))) << n;
    EXPECT_EQ(kinds.size(), 5u);
    EXPECT_GT(objects.size(), messier.size());
}

TEST(DeepSkyTable, NamesNumbersAndCommonNamesFindTheirObject) {
    const std::vector<DeepSkyObject>& objects = DeepSkyCatalogue();
    // Case, spacing and the long form "Messier" don't matter, but a common name must be given
    // whole: "Andromeda" alone finds nothing. Text without a letter or digit finds nothing either.
    const struct {
        const char* asked;
        const char* found;  // its designation, or nothing
    } cases[] = {
        {"M31", "M31"},
        {"M 31", "M31"},
        {"m31", "M31"},
        {"Messier 31", "M31"},
        {"NGC 224", "M31"},
        {"ngc224", "M31"},
        {"Andromeda Galaxy", "M31"},
        {"andromeda  galaxy", "M31"},
        {"NGC 7000", "NGC 7000"},
        {"IC 434", "IC 434"},
        {"Pleiades", "M45"},
        {"Orion Nebula", "M42"},
        {"Ring Nebula", "M57"},
        {"M 1", "M1"},
        {"M111", nullptr},
        {"NGC 70000", nullptr},
        {"Andromeda", nullptr},
        {"", nullptr},
        {" - ", nullptr},
    };
    for (const auto& c : cases) {
        const auto index = FindDeepSkyObject(objects, c.asked);
        if (c.found == nullptr) {
            EXPECT_FALSE(index.has_value()) << c.asked;
        } else {
            // Fatal, because the next line dereferences the index.
            ASSERT_TRUE(index.has_value()) << c.asked;
            EXPECT_EQ(objects[*index].designation, c.found) << c.asked;
        }
    }
}

}  // namespace
}  // namespace starchart
