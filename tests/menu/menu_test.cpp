/*
 * Runs the program against scripted key presses and inspects the menu screens it shows. A Script
 * lists keys and named captures in order; HeadlessBackend plays it, and once the run has ended the
 * tests read the captured video memory and compare it with MenuRows, the text expected for the
 * fixture SETUP. Apart from the file error cases, which stop the run with an error, the scripts
 * end by walking to quit and pressing Enter, which gives exit code 0. Rows, columns and items
 * count from 1, and item n stands on row n + 3.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "setup/menu.h"
#include "tests/app/program_run.h"

namespace starchart::testing {
namespace {

// A text attribute holds the background in its high four bits and the foreground in its low four:
// 07h is light grey on black, 06h brown on black and 60h black on brown.
constexpr std::uint8_t kStartUp = 0x07, kNormal = 0x06, kHighlight = 0x60;

// The menu rows for the fixture SETUP, 1 to 22 (the "MENU" row without its leading cells).
std::array<std::string, 23> MenuRows(bool mouse) {
    // Indexed by screen row, so element 0 goes unused; rows not filled in below stay empty strings
    // and are expected to be blank.
    std::array<std::string, 23> rows{};
    rows[2] = "MENU";
    const std::vector<std::string> body{"latitude = 90.0",
                                        "longitude =   0.0",
                                        "date = 1/1/89",
                                        "time = 12:00 AM",
                                        "time zone = GMT",
                                        "azimuth =  0.0",
                                        "altitude = 90.0",
                                        "zoom =  1.0",
                                        "save setup",
                                        "reload setup",
                                        "plot stars",
                                        "quit",
                                        "",
                                        "Note - After the stars are plotted a frame is drawn around the map."};
    // The first entry is item 1 on row 4, and quit, the twelfth, lands on row 15. The empty entry
    // keeps row 16 blank, which puts the note on row 17, just above the hints.
    for (std::size_t i = 0; i < body.size(); ++i) rows[4 + i] = body[i];
    const std::array<std::string, 4> mouseHints{
        "       Clicking the left mouse button will cause crosshairs to appear.",
        "       Move the mouse to move the crosshairs.  Select a star with the",
        "       crosshairs and click the left mouse button to display the star's",
        "       name.  Return to the plot by clicking the left mouse button."};
    const std::array<std::string, 4> keyboardHints{
        "       Typing \"C\" will cause crosshairs to appear.  The crosshairs",
        "       can be moved around the map with the cursor control keys.",
        "       Select a star with the crosshairs and type \"S\" to display",
        "       the star's name.  Return to the plot by typing \"P\"."};
    for (int i = 0; i < 4; ++i) rows[18 + i] = mouse ? mouseHints[i] : keyboardHints[i];
    rows[22] = "       From the plot return to the menu by typing \"M\".";
    return rows;
}

// The parameter tells whether the backend has a mouse, which decides the wording of the hints.
class MenuLayout : public ::testing::TestWithParam<bool> {};

TEST_P(MenuLayout, ShowsEveryRowInBrownOnBlackWithTheHighlightOnLatitude) {
    const bool mouse = GetParam();
    Script script;
    // Up from latitude wraps to quit, so Enter ends the run.
    script.capture("menu").up().enter();
    HeadlessBackend backend(script, mouse);
    ASSERT_EQ(RunWithFixtures(backend).exitCode, 0);
    const VideoMemory& menu = backend.capture("menu");
    const auto rows = MenuRows(mouse);

    EXPECT_EQ(menu.mode, VideoMode::Text);
    for (int row = 1; row <= kTextRows; ++row) {
        const int first = row == 2 ? 39 : 1;
        const std::string expected = row <= 22 ? rows[row] : "";
        EXPECT_EQ(TextAt(menu, first, row, kTextColumns - first + 1).substr(0, expected.size()), expected)
            << "row " << row;
        // The comparison above is cut to the expected length and so misses surplus text; the
        // length of the row catches it. Row 2 must be 38 + 4 = 42 long, the blanks before MENU
        // included.
        EXPECT_EQ(TextRow(menu, row).size(), expected.empty() ? 0 : first - 1 + expected.size()) << "row " << row;
        // Written cells are brown on black; cells never written keep the text mode's attribute.
        for (int column = 1; column <= kTextColumns; ++column) {
            const bool written = column >= first && column < first + static_cast<int>(expected.size());
            // The highlight covers the 8 letters of latitude and is tested first, since those
            // cells count as written too.
            const std::uint8_t attribute = (row == 4 && column <= 8) ? kHighlight : written ? kNormal : kStartUp;
            ASSERT_EQ(AttributeAt(menu, column, row), attribute) << "column " << column << ", row " << row;
        }
    }
    // The cursor rests right behind the highlighted name.
    EXPECT_EQ(menu.cursorColumn, 9);
    EXPECT_EQ(menu.cursorRow, 4);
}

INSTANTIATE_TEST_SUITE_P(Hints, MenuLayout, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Mouse" : "Keyboard"; });

// True when the highlight covers exactly the item's name: for latitude, columns 1 to 8 must have
// it and column 9 must not, so a highlighted prompt or a bar across the row does not pass.
bool IsHighlighted(const VideoMemory& screen, int item) {
    const int length = static_cast<int>(MenuItemNames[item - 1].length());
    for (int column = 1; column <= length; ++column) {
        if (AttributeAt(screen, column, item + 3) != kHighlight) return false;
    }
    return AttributeAt(screen, length + 1, item + 3) != kHighlight;
}

TEST(Menu, TheHighlightWrapsAtBothEndsAndIgnoresOtherKeys) {
    Script script;
    script.capture("start").up().capture("up from latitude").up().capture("up again");
    script.down().down().capture("down from quit");
    // None of these keys may move the highlight or open a field. The up and Enter that follow
    // reach quit because the highlight is still on latitude.
    script.left().right().functionKey(1).functionKey(10).del().extended(0x47).type("a5 ").escape().key(0x09);
    script.capture("after other keys").up().enter();
    HeadlessBackend backend(script);
    ASSERT_EQ(RunWithFixtures(backend).exitCode, 0);

    const VideoMemory& start = backend.capture("start");
    EXPECT_TRUE(IsHighlighted(backend.capture("up from latitude"), 12));
    EXPECT_FALSE(IsHighlighted(backend.capture("up from latitude"), 1));
    EXPECT_TRUE(IsHighlighted(backend.capture("up again"), 11));
    EXPECT_TRUE(IsHighlighted(backend.capture("down from quit"), 1));
    EXPECT_FALSE(IsHighlighted(backend.capture("down from quit"), 12));
    const VideoMemory& after = backend.capture("after other keys");
    // Comparing inside EXPECT_TRUE keeps the raw cells out of a failure message, which shows the
    // screen as text instead.
    EXPECT_TRUE(after.cells == start.cells) << ScreenText(after);
    EXPECT_EQ(after.cursorColumn, start.cursorColumn);
}

// One edit of a field: typed is sent after Enter has opened the prompt, and shownAfter is the full
// row once a second Enter has closed it.
struct EditCase {
    int item;
    const char* typed;
    const char* prompt;
    const char* echo;  // what the line shows behind the prompt before Enter
    const char* shownAfter;
};

// GoogleTest finds this by argument-dependent lookup and describes the case with it instead of
// dumping the bytes of the struct.
void PrintTo(const EditCase& c, std::ostream* out) { *out << "item " << c.item << " typed \"" << c.typed << '"'; }

class FieldEditing : public ::testing::TestWithParam<EditCase> {};

TEST_P(FieldEditing, PromptsOnTheRowThenShowsTheNormalisedText) {
    const EditCase& c = GetParam();
    Script script;
    for (int i = 1; i < c.item; ++i) script.down();
    script.enter().capture("prompt").type(c.typed).capture("typed").enter().capture("after");
    // From item 3, two ups reach latitude and the third wraps to quit.
    for (int i = 0; i < c.item; ++i) script.up();
    script.enter();
    HeadlessBackend backend(script);
    ASSERT_EQ(RunWithFixtures(backend).exitCode, 0);
    const int row = c.item + 3;

    const VideoMemory& prompt = backend.capture("prompt");
    const std::string promptText = c.prompt;
    // TextRow gives the row without trailing blanks, so the blank that ends the prompt has to go
    // before the two are compared; the attribute and cursor checks below still count it.
    EXPECT_EQ(TextRow(prompt, row), promptText.substr(0, promptText.find_last_not_of(' ') + 1));
    for (int column = 1; column <= kTextColumns; ++column) {
        const std::uint8_t attribute = column <= static_cast<int>(promptText.size()) ? kHighlight : kNormal;
        ASSERT_EQ(AttributeAt(prompt, column, row), attribute) << "column " << column;
    }
    EXPECT_EQ(prompt.cursorColumn, static_cast<int>(promptText.size()) + 1);
    EXPECT_EQ(prompt.cursorRow, row);
    EXPECT_EQ(TextRow(prompt, row + 1), MenuRows(false)[row + 1]) << "the next row is left alone";

    const VideoMemory& typed = backend.capture("typed");
    const std::string line = promptText + c.echo;
    EXPECT_EQ(TextRow(typed, row), line.substr(0, line.find_last_not_of(' ') + 1));
    // Looks at the last cell of the line. With nothing typed that is the blank at the end of the
    // prompt, which is highlighted as well.
    EXPECT_EQ(AttributeAt(typed, static_cast<int>(line.size()), row), kHighlight) << "typed text echoes black on brown";

    const VideoMemory& after = backend.capture("after");
    EXPECT_EQ(TextRow(after, row), c.shownAfter);
    EXPECT_TRUE(IsHighlighted(after, c.item));
    for (int other = 4; other <= 22; ++other) {
        if (other == row) continue;
        EXPECT_EQ(TextRow(after, other), MenuRows(false)[other]) << "row " << other;
    }
}

// The results show the rules of the fields. An empty entry becomes 0.0 and does not keep the old
// 90.0. Text is cut to the field's width: -45.5 becomes -45. in 4 characters, and the date keeps
// 8, 12/25/19. Longitude 45.25 is rounded to 45.3 and padded to 5 characters, altitude 95 is held
// at 90.0, and the time gains a leading zero. Typing 4, x, backspace, 5 leaves 45.
INSTANTIATE_TEST_SUITE_P(
    Fields, FieldEditing,
    ::testing::Values(EditCase{1, "", "latitude (NN.N) = ", "", "latitude =  0.0"},
                      EditCase{1, "-45.5", "latitude (NN.N) = ", "-45.5", "latitude = -45."},
                      EditCase{1, "4x\b5", "latitude (NN.N) = ", "45", "latitude = 45.0"},
                      EditCase{2, "45.25", "longitude (NNN.N) = ", "45.25", "longitude =  45.3"},
                      EditCase{3, "12/25/1988", "date (MM/DD/YY) = ", "12/25/1988", "date = 12/25/19"},
                      EditCase{4, "1:30 PM", "time (HH:MM XM) = ", "1:30 PM", "time = 01:30 PM"},
                      EditCase{5, "PDT and more", "time zone (AAA) = ", "PDT and more", "time zone = PDT"},
                      EditCase{6, "5", "azimuth (NNN.N) = ", "5", "azimuth =  5.0"},
                      EditCase{7, "95", "altitude (NN.N) = ", "95", "altitude = 90.0"},
                      EditCase{8, ".5", "zoom (NN.N) = ", ".5", "zoom =  0.5"}));

TEST(Menu, SaveWritesTheFieldsAsShownAndReloadReadsTheFileBack) {
    // The run rewrites SETUP, so it gets copies in a directory of its own.
    WorkDirectory directory;
    directory.copyFixture("STARS.DAT");
    directory.copyFixture("SETUP");
    Script script;
    script.down().enter().type("45.25").enter();  // longitude, shown as ' 45.3'
    // The highlight is on item 2 after the edit, so seven downs reach save setup, item 9. Eight
    // ups then return to latitude, nine downs reach reload setup, item 10, and two more reach
    // quit. A new menu item would shift these counts.
    for (int i = 2; i < 9; ++i) script.down();
    script.enter().capture("after save");  // save setup
    for (int i = 9; i > 1; --i) script.up();
    script.enter().type("10").enter().capture("edited");  // latitude, not saved
    for (int i = 1; i < 10; ++i) script.down();
    script.enter().capture("after reload");  // reload setup
    script.down().down().enter();
    HeadlessBackend backend(script);
    ASSERT_EQ(RunIn(directory, backend).exitCode, 0);

    const VideoMemory& saved = backend.capture("after save");
    EXPECT_EQ(TextRow(saved, 5), "longitude =  45.3");
    EXPECT_TRUE(IsHighlighted(saved, 9)) << "no message, the highlight stays on save setup";
    EXPECT_EQ(TextRow(backend.capture("edited"), 4), "latitude = 10.0");
    const VideoMemory& reloaded = backend.capture("after reload");
    // The unsaved 10.0 gives way to the 90.0 in the file, while the longitude comes back as it was
    // saved, so the values come from SETUP and not from the fields in memory.
    EXPECT_EQ(TextRow(reloaded, 4), "latitude = 90.0");
    EXPECT_EQ(TextRow(reloaded, 5), "longitude =  45.3");
    EXPECT_TRUE(IsHighlighted(reloaded, 10));

    // Eight lines in menu order, each ended by CR LF. Fields keep their padding, so the longitude
    // is written as ' 45.3' with its leading blank, and not as the 45.25 that was typed.
    EXPECT_EQ(directory.read("SETUP"), "90.0\r\n 45.3\r\n1/1/89\r\n12:00 AM\r\nGMT\r\n 0.0\r\n90.0\r\n 1.0\r\n");
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
        files.push_back(entry.path().filename().string());
    }
    // A directory iterator gives its entries in no set order.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"SETUP", "STARS.DAT"})) << "no file is left beside SETUP";
}

// Does something to the working directory at the first wait for input, when start-up has
// read SETUP and the menu is on the screen, as another program might meanwhile.
class MeddlingBackend : public HeadlessBackend {
public:
    MeddlingBackend(Script script, std::function<void()> meddle)
        : HeadlessBackend(std::move(script)), meddle_(std::move(meddle)) {}
    std::optional<InputEvent> waitForInput(std::chrono::milliseconds timeout) override {
        // std::exchange empties meddle_ before the call, so it runs at the first wait and not
        // again. It also runs before the base class supplies any input, so the change is in place
        // when the script chooses its item.
        if (meddle_) std::exchange(meddle_, nullptr)();
        return HeadlessBackend::waitForInput(timeout);
    }

private:
    std::function<void()> meddle_;
};

// One way for a file access to fail. The item is reached by going up from latitude, past quit, and
// meddle is a plain function pointer, so the lambdas that fill it cannot capture anything.
struct FileErrorCase {
    const char* what;
    int upsFromLatitude;  // to the item chosen
    const char* itemName;
    int exitCode;
    void (*meddle)(const std::filesystem::path& setup);
};

void PrintTo(const FileErrorCase& c, std::ostream* out) { *out << c.what; }

class MenuFileError : public ::testing::TestWithParam<FileErrorCase> {};

TEST_P(MenuFileError, EndsWithTheReportBehindTheChosenItemOnTheMenu) {
    const FileErrorCase& c = GetParam();
    WorkDirectory directory;
    directory.copyFixture("STARS.DAT");
    directory.copyFixture("SETUP");
    const std::string setupBytes = directory.read("SETUP");
    Script script;
    for (int i = 0; i < c.upsFromLatitude; ++i) script.up();
    script.enter();
    const std::filesystem::path setup = directory.path() / "SETUP";
    // The lambda captures c and setup by reference; both are declared before the backend and so
    // outlive it.
    MeddlingBackend backend(script, [&] { c.meddle(setup); });
    const Outcome outcome = RunIn(directory, backend);

    EXPECT_EQ(outcome.exitCode, c.exitCode);
    // The script has no keys after Enter, so the run has to end through the error and not by using
    // up the script.
    EXPECT_TRUE(backend.endedWithRunError());
    EXPECT_FALSE(backend.ranOutOfScript());
    const VideoMemory& screen = backend.finalScreen();
    const auto rows = MenuRows(false);
    // Three ups give row 13, reload setup; four give row 12, save setup.
    const int itemRow = 16 - c.upsFromLatitude;  // one up from latitude is quit, on row 15
    ASSERT_FALSE(outcome.standardError.empty());
    // The last character is cut off because the screen row is compared without it. The check for
    // empty output comes first, since size() - 1 would wrap round.
    const std::string report = outcome.standardError.substr(0, outcome.standardError.size() - 1);
    // rfind limited to position 0 tests for a prefix. The two literal zeros pad a one-digit code
    // to three digits, so 5 reads 005; a case with a longer code needs other padding.
    EXPECT_EQ(report.rfind("Runtime error 00" + std::to_string(c.exitCode) + " at ", 0), 0u) << report;
    // The report follows the item name with no blank between them, and the cursor then stands at
    // the start of the next row.
    EXPECT_EQ(TextRow(screen, itemRow), c.itemName + report) << ScreenText(screen);
    EXPECT_EQ(screen.cursorRow, itemRow + 1);
    EXPECT_EQ(screen.cursorColumn, 1);
    for (int row = 4; row <= 22; ++row) {
        if (row != itemRow) {
            EXPECT_EQ(TextRow(screen, row), rows[row]) << "row " << row;
        }
    }
    // Nothing was written: a SETUP still there keeps its bytes.
    if (std::filesystem::exists(setup)) {
        EXPECT_EQ(directory.read("SETUP"), setupBytes);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, MenuFileError,
    ::testing::Values(FileErrorCase{"reload after SETUP went away", 3, "reload setup", 2,
                                    [](const std::filesystem::path& setup) { std::filesystem::remove(setup); }},
                      FileErrorCase{"save over a read-only SETUP", 4, "save setup", 5,
                                    [](const std::filesystem::path& setup) {
                                        // permissions replaces the whole set by default, so naming
                                        // just the read bits takes the write bits away.
                                        std::filesystem::permissions(setup, std::filesystem::perms::owner_read |
                                                                                std::filesystem::perms::group_read |
                                                                                std::filesystem::perms::others_read);
                                    }}));

}  // namespace
}  // namespace starchart::testing
