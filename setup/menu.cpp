/*
 * Runs the text-screen menu as a loop: draw the screen, move the highlight until Enter, act on the
 * item, draw again. Item numbers tie it together: counted from 1, they index the name and mask
 * tables, fix the screen row and select the action. The caller's menuSelection holds the current
 * item throughout, so the highlight returns to the same place after an edit, a save or a reload.
 */
#include "setup/menu.h"

#include <algorithm>
#include <string_view>

#include "machine/console.h"
#include "machine/keyboard.h"
#include "setup/normalisers.h"
#include "setup/setup_file.h"

namespace starchart {

// The fields' items first, then the four actions.
const std::array<FixedText<12>, 12> MenuItemNames = [] {
    std::array<FixedText<12>, 12> names{};
    ForEachField([&](const SetupField& field) { names[field.item - 1] = field.name; });
    const std::array<std::string_view, 4> actions{"save setup", "reload setup", "plot stars", "quit"};
    // The actions fill indices 8 to 11, items 9 to 12, so their order must agree with kSaveItem,
    // kReloadItem, kPlotStarsItem and kQuitItem.
    std::copy(actions.begin(), actions.end(), names.begin() + kFieldCount);
    return names;
}();

const std::array<FixedText<8>, kFieldCount> InputMasks = [] {
    std::array<FixedText<8>, kFieldCount> masks{};
    ForEachField([&](const SetupField& field) { masks[field.item - 1] = field.mask; });
    return masks;
}();

namespace {

constexpr int kNormalForeground = 6, kNormalBackground = 0;        // brown on black
constexpr int kHighlightForeground = 0, kHighlightBackground = 6;  // black on brown
constexpr std::uint8_t kFieldItems = kFieldCount;
// The action numbers are written out, not derived from kFieldCount: another field means changing
// them, the two in menu.h and the size of MenuItemNames.
constexpr std::uint8_t kSaveItem = 9;
constexpr std::uint8_t kReloadItem = 10;
constexpr std::uint8_t kEnter = 0x0D;
constexpr std::uint8_t kUpScanCode = 0x48;
constexpr std::uint8_t kDownScanCode = 0x50;

constexpr std::string_view kNoteLine = "Note - After the stars are plotted a frame is drawn around the map.";
constexpr std::array<std::string_view, 4> kMouseHints{
    "       Clicking the left mouse button will cause crosshairs to appear.",
    "       Move the mouse to move the crosshairs.  Select a star with the",
    "       crosshairs and click the left mouse button to display the star's",
    "       name.  Return to the plot by clicking the left mouse button.",
};
constexpr std::array<std::string_view, 4> kKeyboardHints{
    "       Typing \"C\" will cause crosshairs to appear.  The crosshairs",
    "       can be moved around the map with the cursor control keys.",
    "       Select a star with the crosshairs and type \"S\" to display",
    "       the star's name.  Return to the plot by typing \"P\".",
};
constexpr std::string_view kLastLine = "       From the plot return to the menu by typing \"M\".";

// Item 1 is on row 4 and item 12 on row 15. DrawMenuScreen must start its list on row 4 and write
// one line an item, or the highlight lands on the wrong line.
int ItemRow(std::uint8_t item) { return item + 3; }
// Item must be 1 to 12; 0 would index before the table.
std::string_view ItemName(std::uint8_t item) { return MenuItemNames[item - 1].view(); }

// The array of views is temporary, but the view returned looks into fields, so it must be used
// before that field's text changes.
std::string_view FieldText(const SetupFields& fields, std::uint8_t item) { return FieldTexts(fields)[item - 1]; }

void WriteLine(Machine& machine, std::string_view text) {
    WriteText(machine, text);
    WriteLineEnd(machine);
}

void DrawMenuScreen(Machine& machine, const SetupFields& fields, std::uint8_t mousePresent) {
    ClearTextScreen(machine);
    SetTextMode(machine);
    // EditField ends with the highlight colours set, so the normal ones are put back before the
    // list is written.
    SetTextColours(machine, kNormalForeground, kNormalBackground);
    MoveCursor(machine, 39, 2);
    WriteLine(machine, "MENU");
    MoveCursor(machine, 1, 4);
    for (std::uint8_t item = 1; item <= kFieldItems; ++item) {
        WriteText(machine, ItemName(item));
        WriteText(machine, " = ");
        WriteLine(machine, FieldText(fields, item));
    }
    for (std::uint8_t item = kFieldItems + 1; item <= kQuitItem; ++item) WriteLine(machine, ItemName(item));
    WriteLineEnd(machine);
    WriteLine(machine, kNoteLine);
    for (std::string_view hint : mousePresent != 0 ? kMouseHints : kKeyboardHints) WriteLine(machine, hint);
    WriteLine(machine, kLastLine);
}

// Writes over the name alone, so the " = " and value to its right stay on the screen.
void WriteItemName(Machine& machine, std::uint8_t item, int foreground, int background) {
    SetTextColours(machine, foreground, background);
    MoveCursor(machine, 1, ItemRow(item));
    WriteText(machine, ItemName(item));
}

// Moves the highlight until Enter; every key but the up and down arrows and Enter is read
// and ignored.
void ChooseItem(Machine& machine, std::uint8_t& menuSelection) {
    for (;;) {
        // Drawn before any key is read, so menuSelection must already be a valid item on entry.
        WriteItemName(machine, menuSelection, kHighlightForeground, kHighlightBackground);
        const std::uint8_t key = ReadKeystroke(machine);
        // Kept because an arrow changes menuSelection before the old item is put back to normal
        // colours.
        const std::uint8_t previous = menuSelection;
        const bool extended = key == 0;
        if (extended) {
            // An extended key comes as a zero and then its scan code. Unless the second is read
            // here, the next pass would take it for a typed key.
            const std::uint8_t code = ReadKeystroke(machine);
            if (code == kUpScanCode) {
                // The list wraps: up from item 1 goes to 12, and down from 12 goes to 1.
                menuSelection = menuSelection <= 1 ? kQuitItem : menuSelection - 1;
            } else if (code == kDownScanCode) {
                menuSelection = menuSelection >= kQuitItem ? 1 : menuSelection + 1;
            }
        }
        WriteItemName(machine, previous, kNormalForeground, kNormalBackground);
        if (!extended && key == kEnter) return;
    }
}

// Reads the typed line into the field of item (cut to its capacity), then normalises it.
void ReadAndNormaliseField(Machine& machine, std::uint8_t item, SetupFields& fields, ObserverValues& values) {
    // The visit runs for all the fields, and the return skips just the ones that don't match. The
    // slot is taken as auto because its type varies with the field's capacity.
    ForEachField(
        [&](const SetupField& field, auto& text) {
            if (field.item != item) return;
            ReadLineInto(machine, text);
            // Must follow the reading, as it works on the new text: a latitude typed as 95 is held
            // to 90 in values and written back with one decimal.
            field.normalise(fields, values);
        },
        fields);
}

void EditField(Machine& machine, std::uint8_t item, SetupFields& fields, ObserverValues& values,
               const FixedText<80>& blankLine) {
    const int row = ItemRow(item);
    // The blank line fills the row, so the cursor ends on the next one.
    MoveCursor(machine, 1, row);
    // Wipes the old name and value in the normal colours ChooseItem left set, so no end of a
    // longer value shows after the prompt.
    WriteText(machine, blankLine.view());
    WriteLineEnd(machine);
    // Stays in force while the user types, so the answer looks like the prompt, for example
    // "latitude (NN.N) = ".
    SetTextColours(machine, kHighlightForeground, kHighlightBackground);
    MoveCursor(machine, 1, row);
    WriteText(machine, ItemName(item));
    WriteText(machine, " (");
    WriteText(machine, InputMasks[item - 1].view());
    WriteText(machine, ") = ");
    ReadAndNormaliseField(machine, item, fields, values);
}

}  // namespace

void RunMenu(Machine& machine, SetupFields& fields, ObserverValues& values, std::uint8_t& menuSelection,
             std::uint8_t mousePresent, const FixedText<80>& blankLine, const std::filesystem::path& setupPath) {
    for (;;) {
        // Drawing everything again on each pass is what shows the normalised text after an edit
        // and the fields after a reload.
        DrawMenuScreen(machine, fields, mousePresent);
        ChooseItem(machine, menuSelection);
        // Relies on the fields being items 1 to 8, below the actions.
        if (menuSelection <= kFieldItems) {
            EditField(machine, menuSelection, fields, values, blankLine);
        } else if (menuSelection == kSaveItem) {
            SaveSetup(setupPath, fields);
        } else if (menuSelection == kReloadItem) {
            LoadSetup(setupPath, fields, values, [&] { TakeInterruptions(machine); });
        } else {
            // Items 11 and 12 both end here; the caller tells them apart by menuSelection.
            return;
        }
    }
}

}  // namespace starchart
