/*
 * Saves setups to real files and checks the bytes, the directory around them and what a reload
 * makes of them. Texts start as typed; where a test needs canonical ones, NormaliseAllFields
 * rewrites them in place and fills the values before SaveSetup runs. The later tests turn to the
 * target itself: an old file, no file, a symbolic link and a FIFO. Each works in its own
 * ScratchDirectory, and listing the entries afterwards shows whether a save left another file
 * behind.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "setup/normalisers.h"
#include "setup/setup_file.h"
#include "tests/support/scratch_directory.h"

namespace starchart {
namespace {

// Builds the fields from texts in file order without normalising them, so "40" stays "40" until
// NormaliseAllFields is called.
SetupFields Typed(const char* latitude, const char* longitude, const char* date, const char* time, const char* zone,
                  const char* azimuth, const char* altitude, const char* zoom) {
    return SetupFieldsFrom({latitude, longitude, date, time, zone, azimuth, altitude, zoom});
}

// Gives only the nine read, write and execute bits; the mask drops the file type and the set-id
// and sticky bits. stat follows links, so for a link this would be the mode of its target. If stat
// fails, the test is marked failed and the result is 0.
mode_t PermissionsOf(const std::filesystem::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    return status.st_mode & 0777;
}

// Saving canonical fields and loading them again gives the same texts and the same numbers.
TEST(SaveSetup, SaveThenReloadGivesTheSameFieldsAndValues) {
    // No number here has more than one decimal, so the rounding in the texts loses nothing and the
    // values can be compared after the reload. The row of empty texts covers the defaults, and
    // 2/29/-4 a leap day in a negative year.
    const std::vector<SetupFields> setups = {
        Typed("40", " 75.2", "12/25/88", "9:30 PM", "EST", "180", "20", "1"),
        Typed("-45.5", "359.9", "2/29/-4", "12:00 AM", "PDT", "359.9", "90", "10"),
        Typed("", "", "", "", "", "", "", ""),
        Typed("-90", "5", "1/5/89", "11:59 AM", "ADT", "5", "0", ".5"),
    };
    for (const SetupFields& typed : setups) {
        // The setups have no names, so a failure shows the bytes of the typed texts.
        SCOPED_TRACE(SetupFileBytes(typed));
        testing::ScratchDirectory directory;
        SetupFields fields = typed;
        ObserverValues values;
        NormaliseAllFields(fields, values);

        SaveSetup(directory / "SETUP", fields);
        EXPECT_EQ(directory.read("SETUP"), SetupFileBytes(fields));
        EXPECT_EQ(directory.entries(), std::set<std::string>{"SETUP"});

        SetupFields reloaded;
        ObserverValues reloadedValues;
        // The reload starts from the offset in force, as LoadSetup falls back on it when a zone
        // line names no zone.
        reloadedValues.zoneHours = values.zoneHours;
        LoadSetup(directory / "SETUP", reloaded, reloadedValues);
        EXPECT_EQ(reloaded, fields);
        EXPECT_DOUBLE_EQ(reloadedValues.latitude, values.latitude);
        EXPECT_DOUBLE_EQ(reloadedValues.longitude, values.longitude);
        EXPECT_EQ(reloadedValues.month, values.month);
        EXPECT_EQ(reloadedValues.day, values.day);
        EXPECT_EQ(reloadedValues.year, values.year);
        EXPECT_EQ(reloadedValues.hour, values.hour);
        EXPECT_EQ(reloadedValues.minute, values.minute);
        EXPECT_EQ(reloadedValues.zoneHours, values.zoneHours);
        EXPECT_DOUBLE_EQ(reloadedValues.azimuth, values.azimuth);
        EXPECT_DOUBLE_EQ(reloadedValues.altitude, values.altitude);
        EXPECT_DOUBLE_EQ(reloadedValues.zoom, values.zoom);
    }
}

// The texts are written as held; what a reload changes is only what they cannot carry.
TEST(SaveSetup, ReloadGivesTheRoundedValuesAndDropsANegativeZero) {
    testing::ScratchDirectory directory;
    // Each text here loses something when normalised: -.04 becomes "-0.0", 45.25 becomes 45.3 and
    // 1.25 becomes 1.3. GDT gives 0 - 1 = -1, an offset with no zone of its own, so its label is
    // GMT.
    SetupFields fields = Typed("-.04", "45.25", "1/1/88", "1:00 PM", "GDT", "45.25", "1.25", "1.25");
    ObserverValues values;
    NormaliseAllFields(fields, values);
    // The values keep the number as typed; only the text is rounded. That is why the reload below
    // gives 45.3 where this gives 45.25.
    EXPECT_DOUBLE_EQ(values.longitude, 45.25);
    EXPECT_EQ(values.zoneHours, -1);

    SaveSetup(directory / "SETUP", fields);
    EXPECT_EQ(directory.read("SETUP"), "-0.0\r\n 45.3\r\n1/1/88\r\n01:00 PM\r\nGMT\r\n45.3\r\n 1.3\r\n 1.3\r\n");

    SetupFields reloaded;
    ObserverValues reloadedValues;
    reloadedValues.zoneHours = values.zoneHours;
    LoadSetup(directory / "SETUP", reloaded, reloadedValues);
    // Only the latitude text changes on reloading. The other seven are already in the form that
    // normalising gives.
    SetupFields expected = fields;
    expected.latitudeText = " 0.0";
    EXPECT_EQ(reloaded, expected);
    EXPECT_DOUBLE_EQ(reloadedValues.longitude, 45.3);
    EXPECT_DOUBLE_EQ(reloadedValues.azimuth, 45.3);
    EXPECT_DOUBLE_EQ(reloadedValues.zoom, 1.3);
    EXPECT_EQ(reloadedValues.zoneHours, 0);  // "GMT" read again is plain Greenwich time
}

TEST(SaveSetup, ReplacesAnOldSetupAndKeepsItsPermissions) {
    testing::ScratchDirectory directory;
    // At 61 bytes this is longer than the 57 a new setup can reach, so writing over it without
    // cutting it short would leave a tail.
    directory.write("SETUP", "an old setup that is longer than any new one can be, by far\r\n");
    // 0640 is not what a new file gets under the common mask of 022, so a replacement made with
    // default permissions would be noticed.
    ASSERT_EQ(::chmod((directory / "SETUP").c_str(), 0640), 0);

    const SetupFields fields = Typed("10.0", "  5.0", "1/1/88", "12:00 AM", "GMT", " 0.0", " 0.0", " 1.0");
    SaveSetup(directory / "SETUP", fields);
    EXPECT_EQ(directory.read("SETUP"), SetupFileBytes(fields));
    EXPECT_EQ(PermissionsOf(directory / "SETUP"), 0640u);
    EXPECT_EQ(directory.entries(), std::set<std::string>{"SETUP"});
}

TEST(SaveSetup, ANewSetupGetsTheUsualPermissions) {
    testing::ScratchDirectory directory;
    // A new file's mode depends on the process's mask, so the test fixes it: 0666 without 022 is
    // 0644. The mask is shared by the whole process and is put back right after the save.
    const mode_t mask = ::umask(022);
    SaveSetup(directory / "SETUP", SetupFields{});
    ::umask(mask);
    EXPECT_EQ(PermissionsOf(directory / "SETUP"), 0644u);
    EXPECT_EQ(directory.read("SETUP"), "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
}

// A SETUP that links to a file elsewhere is saved into that file; the link stays a link.
TEST(SaveSetup, WritesThroughASymbolicLink) {
    testing::ScratchDirectory directory;
    std::filesystem::create_directory(directory / "kept");
    directory.write("kept/observer", "old\r\n");
    // A relative target is resolved from the directory that holds the link, not from the working
    // directory.
    std::filesystem::create_symlink("kept/observer", directory / "SETUP");

    const SetupFields fields = Typed("10.0", "  5.0", "1/1/88", "12:00 AM", "GMT", " 0.0", " 0.0", " 1.0");
    SaveSetup(directory / "SETUP", fields);
    EXPECT_TRUE(std::filesystem::is_symlink(directory / "SETUP"));
    EXPECT_EQ(directory.read("kept/observer"), SetupFileBytes(fields));
    EXPECT_EQ(directory.entries(), (std::set<std::string>{"SETUP", "kept"}));
}

// A SETUP that is a FIFO is written into, for whoever reads it, and stays a FIFO.
TEST(SaveSetup, WritesIntoAFifoInPlace) {
    testing::ScratchDirectory directory;
    ASSERT_EQ(::mkfifo((directory / "SETUP").c_str(), 0644), 0);
    // The reader has to be open before the save, because opening a FIFO for writing normally waits
    // for one. O_NONBLOCK lets this open return although there is no writer yet.
    const int reader = ::open((directory / "SETUP").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const SetupFields fields = Typed("10.0", "  5.0", "1/1/88", "12:00 AM", "GMT", " 0.0", " 0.0", " 1.0");
    SaveSetup(directory / "SETUP", fields);
    // 128 bytes are more than any setup needs. The FIFO keeps what was written while the reader is
    // open, so one read after the save gets it all.
    std::string seen(128, '\0');
    const ssize_t got = ::read(reader, seen.data(), seen.size());
    ::close(reader);
    ASSERT_GT(got, 0);
    seen.resize(static_cast<std::size_t>(got));
    EXPECT_EQ(seen, SetupFileBytes(fields));
    struct stat status {};
    // lstat looks at SETUP itself, so a link put in its place would not pass for a FIFO.
    ASSERT_EQ(::lstat((directory / "SETUP").c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(directory.entries(), std::set<std::string>{"SETUP"});
}

}  // namespace
}  // namespace starchart
