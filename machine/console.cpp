#include "machine/console.h"

#include <algorithm>
#include <cstdint>

#include "machine/keyboard.h"

namespace starchart {

namespace {

constexpr std::uint8_t kBlank = ' ';
constexpr int kLineCapacity = 126;  // typed characters; the line end takes the last two bytes

void FillRow(Machine& machine, int row, std::uint8_t attribute) {
    for (int column = 1; column <= kTextColumns; ++column) machine.video.cell(column, row) = {kBlank, attribute};
}

// Every row moves up one; the new bottom row is blank in the current attribute.
void ScrollUp(Machine& machine) {
    auto& cells = machine.video.cells;
    std::copy(cells.begin() + kTextColumns, cells.end(), cells.begin());
    FillRow(machine, kTextRows, machine.video.attribute);
}

void LineFeed(Machine& machine) {
    if (machine.video.cursorRow == kTextRows) {
        ScrollUp(machine);
    } else {
        ++machine.video.cursorRow;
    }
}

// Writes one character at the cursor and moves right; after column 80 the cursor goes on
// at column 1 of the next row, at once, as the console does.
void PutCharacter(Machine& machine, std::uint8_t character, std::uint8_t attribute) {
    VideoMemory& video = machine.video;
    video.cell(video.cursorColumn, video.cursorRow) = {character, attribute};
    if (++video.cursorColumn > kTextColumns) {
        video.cursorColumn = 1;
        LineFeed(machine);
    }
}

// The line editor's backspace. A typed line may have wrapped onto the next row, so at
// column 1 the cursor goes back to the end of the row above; otherwise erasing would leave
// the characters of the upper row on the screen.
void StepBack(Machine& machine) {
    VideoMemory& video = machine.video;
    if (video.cursorColumn > 1) {
        --video.cursorColumn;
    } else if (video.cursorRow > 1) {
        video.cursorColumn = kTextColumns;
        --video.cursorRow;
    }
}

void EraseTypedCharacter(Machine& machine) {
    StepBack(machine);
    PutCharacter(machine, kBlank, machine.video.attribute);
    StepBack(machine);
    machine.touch();
}

void EchoTypedCharacter(Machine& machine, std::uint8_t character) {
    PutCharacter(machine, character, machine.video.attribute);
    machine.touch();
}

// Ctrl-D: the character typed at this position on an earlier line, when there is one.
bool RecallTypedCharacter(Machine& machine, int& count) {
    if (count >= kLineCapacity) return false;
    const std::uint8_t earlier = machine.lineBuffer[count];
    if (earlier < 0x20) return false;
    EchoTypedCharacter(machine, earlier);
    ++count;
    return true;
}

// While a line is typed the backends show the cursor.
class TypingCursor {
public:
    explicit TypingCursor(Machine& machine) : machine_(machine) { show(true); }
    ~TypingCursor() { show(false); }
    TypingCursor(const TypingCursor&) = delete;
    TypingCursor& operator=(const TypingCursor&) = delete;

private:
    void show(bool shown) {
        machine_.video.awaitingTypedInput = shown;
        machine_.touch();
    }
    Machine& machine_;
};

}  // namespace

void SetTextMode(Machine& machine) {
    VideoMemory& video = machine.video;
    video.mode = VideoMode::Text;
    video.attribute = 0x07;
    video.cells.fill(TextCell{kBlank, 0x07});
    video.cursorColumn = 1;
    video.cursorRow = 1;
    video.page.fill(0);  // the mode switch loses the graphics page
    video.pageWords = {};
    machine.touch();
}

void SetTextColours(Machine& machine, int foreground, int background) {
    machine.video.attribute = static_cast<std::uint8_t>(((background & 0x07) << 4) | (foreground & 0x0F));
}

void ClearTextScreen(Machine& machine) {
    machine.video.cells.fill(TextCell{kBlank, machine.video.attribute});
    machine.video.cursorColumn = 1;
    machine.video.cursorRow = 1;
    machine.touch();
}

void MoveCursor(Machine& machine, int column, int row) {
    if (column < 1 || column > kTextColumns || row < 1 || row > kTextRows) return;
    machine.video.cursorColumn = column;
    machine.video.cursorRow = row;
    machine.touch();
}

void WriteText(Machine& machine, std::string_view text) {
    CheckBreak(machine);
    for (char character : text) PutCharacter(machine, static_cast<std::uint8_t>(character), machine.video.attribute);
    machine.touch();
}

void WriteLineEnd(Machine& machine) {
    CheckBreak(machine);
    machine.video.cursorColumn = 1;
    LineFeed(machine);
    machine.touch();
}

std::string ReadLine(Machine& machine) {
    TypingCursor cursorShown(machine);
    auto& buffer = machine.lineBuffer;
    int count = 0;
    for (;;) {
        machine.pendingScanCode = 0;  // the second half of an extended key is never typed text
        const std::uint8_t key = ReadKeystroke(machine);
        if (key >= 0x20) {
            if (count < kLineCapacity) {
                buffer[count++] = key;
                EchoTypedCharacter(machine, key);
            }
            continue;
        }
        switch (key) {
            case 0x08:  // Backspace
            case 0x13:  // Ctrl-S
                if (count > 0) {
                    EraseTypedCharacter(machine);
                    --count;
                }
                break;
            case 0x1B:  // Esc
            case 0x01:  // Ctrl-A
                for (; count > 0; --count) EraseTypedCharacter(machine);
                break;
            case 0x04:  // Ctrl-D
                RecallTypedCharacter(machine, count);
                break;
            case 0x06:  // Ctrl-F
                while (RecallTypedCharacter(machine, count)) {
                }
                break;
            case 0x0D:  // Enter
                WriteLineEnd(machine);
                buffer[count] = 0x0D;
                buffer[count + 1] = 0x0A;
                return std::string(buffer.begin(), buffer.begin() + count);
            default:  // every other control character, Ctrl-Z and the 0 of an extended key
                break;
        }
    }
}

void WriteRunErrorReport(Machine& machine, std::string_view report) {
    // Direct console output knows nothing of the program's colours: each character takes the
    // attribute its cell already has.
    VideoMemory& video = machine.video;
    for (char character : report) {
        PutCharacter(machine, static_cast<std::uint8_t>(character),
                     video.cell(video.cursorColumn, video.cursorRow).attribute);
    }
    video.cursorColumn = 1;  // carriage return
    LineFeed(machine);       // line feed
    machine.touch();
}

}  // namespace starchart
