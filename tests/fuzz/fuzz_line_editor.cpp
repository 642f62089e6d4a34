// The line editor fed any key stream, line after line, on the headless backend. Every line
// it returns is the one its editing keys make (a plain model of them below), never longer
// than 126 characters and free of control characters; the cursor never leaves the screen.
//
// Input: two bytes for the column and row where typing starts, then one key a byte: 00h
// takes the next byte as an extended key's scan code, FEh is Ctrl-Break, FFh a wait that
// brings nothing, anything else the key with that character.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "machine/console.h"
#include "machine/program_end.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/headless_backend.h"

namespace starchart::fuzz {
namespace {

constexpr std::size_t kMostTypedCharacters = 126;

void CheckCursor(const VideoMemory& video) {
    FUZZ_CHECK(video.cursorColumn >= 1 && video.cursorColumn <= kTextColumns && video.cursorRow >= 1 &&
                   video.cursorRow <= kTextRows,
               "cursor at column " + std::to_string(video.cursorColumn) + ", row " + std::to_string(video.cursorRow));
}

// Looks at the screen at every wait for a key.
class WatchedBackend : public HeadlessBackend {
public:
    using HeadlessBackend::HeadlessBackend;
    std::optional<InputEvent> waitForInput(std::chrono::milliseconds timeout) override {
        CheckCursor(screen());
        return HeadlessBackend::waitForInput(timeout);
    }
};

// The lines the editing keys make: typed characters up to 126, Backspace and Ctrl-S erase
// one, Esc and Ctrl-A all, Ctrl-D takes back the character typed at this place on an earlier
// line, Ctrl-F all of them, Enter ends the line; other keys do nothing.
class LineModel {
public:
    std::optional<std::string> take(std::uint8_t key) {
        if (key >= 0x20) {
            if (count_ < kMostTypedCharacters) buffer_[count_++] = key;
        } else if (key == 0x08 || key == 0x13) {
            if (count_ > 0) --count_;
        } else if (key == 0x1B || key == 0x01) {
            count_ = 0;
        } else if (key == 0x04) {
            recall();
        } else if (key == 0x06) {
            while (recall()) {
            }
        } else if (key == 0x0D) {
            std::string line(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(count_));
            buffer_[count_] = 0x0D;
            buffer_[count_ + 1] = 0x0A;
            count_ = 0;
            return line;
        }
        return std::nullopt;
    }

private:
    bool recall() {
        if (count_ >= kMostTypedCharacters || buffer_[count_] < 0x20) return false;
        ++count_;
        return true;
    }
    std::array<std::uint8_t, 128> buffer_{};
    std::size_t count_ = 0;
};

}  // namespace
}  // namespace starchart::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace starchart;
    using namespace starchart::fuzz;
    if (size < 2) return 0;

    Script script;
    LineModel model;
    std::vector<std::string> expected;
    for (std::size_t i = 2; i < size; ++i) {
        const std::uint8_t byte = data[i];
        if (byte == 0x00) {
            script.extended(i + 1 < size ? data[++i] : 0x48);  // the editor ignores it
        } else if (byte == 0xFE) {
            script.ctrlBreak();
            break;  // the program ends at the next key read
        } else if (byte == 0xFF) {
            script.idle();
        } else {
            script.key(byte);
            if (std::optional<std::string> line = model.take(byte)) expected.push_back(*line);
        }
    }

    WatchedBackend backend(script);
    Machine machine(&backend);
    SetTextMode(machine);
    SetTextColours(machine, 6, 0);
    MoveCursor(machine, 1 + data[0] % kTextColumns, 1 + data[1] % kTextRows);

    std::vector<std::string> lines;
    try {
        for (;;) {
            const std::string line = ReadLine(machine);
            CheckCursor(machine.video);
            FUZZ_CHECK(line.size() <= kMostTypedCharacters, std::to_string(line.size()) + " characters");
            for (const char c : line) FUZZ_CHECK(static_cast<std::uint8_t>(c) >= 0x20, QuotedBytes(line));
            lines.push_back(line);
        }
    } catch (const ProgramEnd& end) {
        FUZZ_CHECK(end.exitCode() == 255, "ended with " + std::to_string(end.exitCode()));
    }
    CheckCursor(machine.video);
    FUZZ_CHECK(lines.size() == expected.size(),
               std::to_string(lines.size()) + " lines instead of " + std::to_string(expected.size()));
    for (std::size_t k = 0; k < lines.size(); ++k) {
        FUZZ_CHECK(lines[k] == expected[k], "line " + std::to_string(k + 1) + " " + QuotedBytes(lines[k]) +
                                                " instead of " + QuotedBytes(expected[k]));
    }
    return 0;
}
