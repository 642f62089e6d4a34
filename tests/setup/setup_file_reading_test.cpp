/*
 * Checks how eight lines of bytes become the eight texts of a SetupFields, and how those texts
 * then become an observer's numbers. The early tests call ReadSetupFields and SetupFileBytes on
 * strings in memory, so they see the raw split before any text is tidied. The LoadSetup tests go
 * through a real file, from the fixtures or a scratch directory, and see the normalised texts and
 * the ObserverValues together. LoadSetup also reads the values it is given, because the zone
 * offset already there can survive the load.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "setup/setup_file.h"
#include "tests/support/scratch_directory.h"

namespace starchart {
namespace {

using Lines = std::array<std::string, 8>;

// Gathers the texts in the order of the file's lines, so the expected rows below can be read as a
// file from top to bottom. Changing the order here would shift the meaning of each row.
Lines LinesOf(const SetupFields& f) {
    return {f.latitudeText.str(), f.longitudeText.str(), f.dateText.str(),     f.timeText.str(),
            f.zoneText.str(),     f.azimuthText.str(),   f.altitudeText.str(), f.zoomText.str()};
}

const std::filesystem::path kFixtures = std::filesystem::path(STARCHART_FIXTURES) / "setup";

TEST(ReadSetupFields, FollowsTheLineRules) {
    struct FileCase {
        const char* name;
        // A std::string and not a char pointer, because one case holds a NUL byte. That case
        // passes its length, 9, since the literal alone would end at the NUL.
        std::string bytes;
        Lines lines;
    };
    // The Ctrl-Z case splits its literal after \x1A because a hex escape takes in as many hex
    // digits as follow: joined up, the 5 of "5/88" would become part of the escape.
    const std::vector<FileCase> cases = {
        {"CR LF line ends",
         "40.0\r\n 75.2\r\n12/25/88\r\n09:30 PM\r\nEST\r\n180.0\r\n20.0\r\n 1.0\r\n",
         {"40.0", " 75.2", "12/25/88", "09:30 PM", "EST", "180.0", "20.0", " 1.0"}},
        {"CR alone ends a line too",
         "40.0\r 75.2\r12/25/88\r09:30 PM\rEST\r180.0\r20.0\r 1.0\r",
         {"40.0", " 75.2", "12/25/88", "09:30 PM", "EST", "180.0", "20.0", " 1.0"}},
        {"LF only is one long line", "5\n75\n1/5/89\n9:30 PM\n", {"5\n75", "", "", "", "", "", "", ""}},
        {"only one LF after a CR belongs to the line end",
         "40.0\r\n\n75.2\r\n\r\n",
         {"40.0", "\n75.2", "", "", "", "", "", ""}},
        {"Ctrl-Z ends the data mid-line",
         "40.0\r\n 75.2\r\n12/2\x1A"
         "5/88\r\n09:30 PM\r\n",
         {"40.0", " 75.2", "12/2", "", "", "", "", ""}},
        {"Ctrl-Z at the start of a line", "40.0\r\n\x1A 75.2\r\n", {"40.0", "", "", "", "", "", "", ""}},
        {"Ctrl-Z in the skipped rest of a long line", "40.25\x1A\r\n 75.2\r\n", {"40.2", "", "", "", "", "", "", ""}},
        {"long lines are cut to their fields",
         "40.25\r\n 75.25\r\n12/25/1988\r\n09:30 PM, late\r\nESTX\r\n180.05\r\n20.05\r\n 1.05\r\n",
         {"40.2", " 75.2", "12/25/19", "09:30 PM", "EST", "180.0", "20.0", " 1.0"}},
        {"short and empty lines", "5\r\n\r\n1/5\r\n\r\nG\r\n\r\n\r\n1\r\n", {"5", "", "1/5", "", "G", "", "", "1"}},
        {"last line without a line end",
         "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n .5",
         {"1", "2", "3", "4", "5", "6", "7", " .5"}},
        {"missing lines are empty", "40.0\r\n 75.2", {"40.0", " 75.2", "", "", "", "", "", ""}},
        {"lines after the eighth are ignored",
         "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n",
         {"1", "2", "3", "4", "5", "6", "7", "8"}},
        {"empty file", "", {"", "", "", "", "", "", "", ""}},
        {"other control characters are kept",
         std::string("4\t0\r\n\0x\r\n", 9),
         {"4\t0", std::string("\0x", 2), "", "", "", "", "", ""}},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LinesOf(ReadSetupFields(c.bytes)), c.lines);
    }
}

TEST(SetupFileBytes, WritesEachFieldAsHeldWithCrLf) {
    // These texts are not normalised first, so "-45." has to come out with its bare point.
    const SetupFields fields = SetupFieldsFrom(
        {"-45.", "359.9", "12/25/88", "07:05 PM", "EST", "359.9", "90.0", " 0.1"});
    const std::string bytes = SetupFileBytes(fields);
    EXPECT_EQ(bytes, "-45.\r\n359.9\r\n12/25/88\r\n07:05 PM\r\nEST\r\n359.9\r\n90.0\r\n 0.1\r\n");
    // The fields hold 4, 5, 8, 8, 3, 5, 4 and 4 characters, 41 in all, and eight CR LF pairs add
    // 16, which makes 57.
    EXPECT_EQ(bytes.size(), 57u);  // the largest SETUP there is
    EXPECT_EQ(ReadSetupFields(bytes), fields);

    // Empty fields still get their line ends. Without them a later field would move up into the
    // place of an empty one on reading.
    EXPECT_EQ(SetupFileBytes(SetupFields{}), "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
}

// One fixture file and the texts expected once LoadSetup has read and normalised it. They can
// differ from the characters in the file.
struct LoadCase {
    const char* fixture;
    Lines normalised;
};

TEST(LoadSetup, ReadsAndNormalisesTheFixtures) {
    // Lines that are missing or hold no number get a value all the same: zero for the angles,
    // 1/1/0 for the date, midnight for the time and 0.1 for the zoom.
    const std::vector<LoadCase> cases = {
        {"canonical_crlf", {"40.0", " 75.2", "12/25/88", "09:30 PM", "EST", "180.0", "20.0", " 1.0"}},
        // The latitude holds '5\n75', which is no number.
        {"lf_only", {" 0.0", "  0.0", "1/1/0", "12:00 AM", "GMT", " 0.0", " 0.0", " 0.1"}},
        {"ctrl_z_mid_file", {"40.0", " 75.2", "12/25/88", "09:00 PM", "GMT", " 0.0", " 0.0", " 0.1"}},
        {"long_lines", {"40.2", " 75.3", "12/25/19", "09:30 PM", "EST", "180.0", "20.0", " 1.0"}},
        // '1/5' has no second "/", so 5 is the year; the altitude line starts with a lone LF.
        {"short_lines_no_final_line_end", {"40.0", "  0.0", "1/1/5", "09:05 AM", "CDT", "45.0", " 0.0", " 0.5"}},
        {"empty", {" 0.0", "  0.0", "1/1/0", "12:00 AM", "GMT", " 0.0", " 0.0", " 0.1"}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.fixture);
        // Both are made afresh for each case. A zone line that names no zone keeps the offset it
        // finds in the values, so sharing them would let one fixture affect the next.
        SetupFields fields;
        ObserverValues values;
        LoadSetup(kFixtures / c.fixture, fields, values);
        EXPECT_EQ(LinesOf(fields), c.normalised);
    }
}

// The year stays 88 as typed, while 09:30 PM becomes hour 21 and EST becomes 5, the hours behind
// Greenwich.
TEST(LoadSetup, SetsTheObserverValues) {
    SetupFields fields;
    ObserverValues values;
    LoadSetup(kFixtures / "canonical_crlf", fields, values);
    EXPECT_DOUBLE_EQ(values.latitude, 40.0);
    EXPECT_DOUBLE_EQ(values.longitude, 75.2);
    EXPECT_EQ(values.month, 12);
    EXPECT_EQ(values.day, 25);
    EXPECT_EQ(values.year, 88);
    EXPECT_EQ(values.hour, 21);
    EXPECT_EQ(values.minute, 30);
    EXPECT_EQ(values.zoneHours, 5);
    EXPECT_DOUBLE_EQ(values.azimuth, 180.0);
    EXPECT_DOUBLE_EQ(values.altitude, 20.0);
    EXPECT_DOUBLE_EQ(values.zoom, 1.0);
}

// A zone line that names no zone keeps the offset from before, also across a reload.
TEST(LoadSetup, KeepsTheOffsetInForceForAnUnknownZone) {
    testing::ScratchDirectory directory;
    directory.write("SETUP", "0\r\n0\r\n1/1/88\r\n1:00 PM\r\nXD\r\n0\r\n0\r\n1\r\n");
    SetupFields fields;
    ObserverValues values;
    // The start is 7, the offset of MST. X names no zone, but the D still asks for daylight time,
    // which is an hour less behind: 7 - 1 = 6, shown as MDT.
    values.zoneHours = 7;
    LoadSetup(directory / "SETUP", fields, values);
    EXPECT_EQ(values.zoneHours, 6);
    EXPECT_EQ(fields.zoneText, "MDT");
}

// The file is read in pieces; a line end split between two of them is still one line end,
// and a first line far longer than any field is skipped whole.
TEST(LoadSetup, LongLinesOfAnyLengthAreSkipped) {
    testing::ScratchDirectory directory;
    // The lengths lie on both sides of 512 and 4096. With 511, the CR is the last of the first 512
    // bytes and the LF is the first of the next, so a reader taking 512 at a time sees them apart.
    // The shortest, 5, is one more than the latitude field holds.
    for (const std::size_t length : {5u, 510u, 511u, 512u, 513u, 4095u, 4096u, 4097u, 1u << 20}) {
        SCOPED_TRACE(length);
        directory.write("SETUP", std::string(length, '1') + "\r\n2\r\n3/4/5\r\n");
        SetupFields fields;
        ObserverValues values;
        LoadSetup(directory / "SETUP", fields, values);
        // Only the first ones of the line reach the field, and a number that large is brought down
        // to the limit of 90.
        EXPECT_EQ(fields.latitudeText, "90.0");
        // If a split CR LF counted as two line ends, an empty line would come between, and the 2
        // would land in the date.
        EXPECT_EQ(fields.longitudeText, "  2.0");
        EXPECT_EQ(fields.dateText, "3/4/5");
    }
}

}  // namespace
}  // namespace starchart
