/*
 * Tests the loading step on its own, with a bare machine and a scratch directory instead of the
 * whole program. One test checks the screen and the table after a good load, the other the
 * ProgramEnd exception thrown when STARS.DAT is missing.
 */
#include "app/start_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "machine/console.h"
#include "machine/machine.h"
#include "machine/program_end.h"
#include "tests/support/scratch_directory.h"

namespace starchart {
namespace {

using testing::ScratchDirectory;

// Reads one screen row as text without its trailing blanks. For a blank row find_last_not_of gives
// npos, and adding 1 wraps it to 0, so the result is empty.
std::string Row(const Machine& machine, int row) {
    std::string text;
    for (int column = 1; column <= kTextColumns; ++column)
        text += static_cast<char>(machine.video.cell(column, row).character);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(LoadStarCatalogue, ShowsTheStartScreenAndLoadsTheStars) {
    ScratchDirectory directory;
    directory.write("STARS.DAT", "ALPCMA 06451-1643 -1.4  0.00\r\nBETORI 05145-0812  0.1 -0.03\r\n");
    Machine machine;
    // Text already on the screen shows whether loading clears it first.
    SetTextColours(machine, 6, 0);
    WriteText(machine, "left over from before");
    StarTable table;

    LoadStarCatalogue(machine, directory.path(), table);

    EXPECT_EQ(table.starCount(), 2);
    // Slots count from 1, so the second line of the file is table[2].
    EXPECT_EQ(table[2].code, "BETORI");
    EXPECT_FALSE(Row(machine, 1).empty());
    EXPECT_EQ(Row(machine, 1).find("left over"), std::string::npos);
    EXPECT_FALSE(Row(machine, 2).empty());
    EXPECT_EQ(Row(machine, 3), "");
    EXPECT_EQ(Row(machine, 4), "Reading in star data.");
    for (int row = 5; row <= kTextRows; ++row) EXPECT_EQ(Row(machine, row), "") << "row " << row;
    // The cursor waits behind the full stop, and everything is brown on black.
    EXPECT_EQ(machine.video.cursorColumn, 22);
    EXPECT_EQ(machine.video.cursorRow, 4);
    EXPECT_EQ(machine.video.cell(1, 4).attribute, 0x06);
    // The bottom right cell was never written to, so its colour shows that clearing covers the
    // full screen.
    EXPECT_EQ(machine.video.cell(80, 25).attribute, 0x06);
}

TEST(LoadStarCatalogue, AMissingCatalogueEndsTheProgramAfterTheStartScreen) {
    ScratchDirectory directory;
    Machine machine;
    StarTable table;
    try {
        LoadStarCatalogue(machine, directory.path(), table);
        FAIL() << "a missing STARS.DAT did not end the program";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.exitCode(), 2);
        // At this level the report is only carried by the exception. Row 4 below therefore still
        // ends at the full stop.
        EXPECT_EQ(end.report(), "Runtime error 002 at 0002:001A.");
    }
    EXPECT_EQ(Row(machine, 4), "Reading in star data.");
    EXPECT_EQ(table.starCount(), 0);
}

}  // namespace
}  // namespace starchart
