#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "machine/machine.h"

namespace starchart {

// A scripted run: what the user types and does with the mouse, in order, and where the
// screen is to be kept for later assertions.
//
// The backend hands out one step per wait for input, whatever the wait's timeout, so a
// polling loop walks through the script as deterministically as a blocking read does.
class Script {
public:
    struct Capture {
        std::string name;
    };
    struct Idle {};  // one wait that brings nothing, as when the user does nothing for a while
    // One wait that brings nothing, at whose end the backend's clock shows this time.
    struct ClockAt {
        std::chrono::system_clock::time_point time;
    };
    using Step = std::variant<InputEvent, Capture, Idle, ClockAt>;

    // Keys in DOS form.
    Script& type(std::string_view text);      // every character as a key of its own
    Script& key(std::uint8_t character);      // one character, control characters too
    Script& extended(std::uint8_t scanCode);  // the zero character, then scanCode
    Script& enter() { return key(0x0D); }
    Script& line(std::string_view text) { return type(text).enter(); }  // a typed line and Enter
    Script& backspace() { return key(0x08); }
    Script& escape() { return key(0x1B); }
    Script& ctrl(char letter);  // Ctrl+A .. Ctrl+Z as 01h .. 1Ah
    Script& up() { return extended(0x48); }
    Script& down() { return extended(0x50); }
    Script& left() { return extended(0x4B); }
    Script& right() { return extended(0x4D); }
    Script& del() { return extended(0x53); }
    Script& functionKey(int number);  // F1 .. F10
    Script& ctrlBreak();
    Script& wheel(int notches);  // away from the user positive

    // The mouse, in driver units (4 per pixel column, 1 per pixel row). Each step sends the
    // whole mouse state; moves keep the buttons and button changes keep the position.
    Script& mouseTo(std::int16_t horizontal, std::int16_t vertical);
    Script& mouseToPixel(int x, int y);
    Script& buttons(std::uint8_t buttons);  // bit 0 left, 1 right, 2 middle
    Script& press() { return buttons(1); }  // the left button alone
    Script& release() { return buttons(0); }
    Script& click() { return press().release(); }

    Script& idle(int waits = 1);
    // A wait that brings nothing, during which the backend's clock comes to time. Until the
    // first one the backend has the system's clock.
    Script& clockAt(std::chrono::system_clock::time_point time);
    // Keeps a copy of the screen as last shown, under name, at the next wait for input (or
    // at the program's end).
    Script& capture(std::string name);
    Script& close();  // the user closes the window

    const std::vector<Step>& steps() const { return steps_; }

private:
    Script& add(InputEvent event);

    std::vector<Step> steps_;
    MouseEvent mouse_;
};

// The mouse state with the pointer over pixel (x, y).
MouseEvent MouseAtPixel(int x, int y, std::uint8_t buttons = 0);

// Runs the program on a script and keeps what it showed. When the script runs out, the
// next wait brings a close request, so a test that forgot a key ends with 255 instead of
// hanging; ranOutOfScript() tells that it happened.
class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(Script script = {}, bool pointer = false);

    void present(const VideoMemory& video) override;
    std::optional<InputEvent> waitForInput(std::chrono::milliseconds timeout) override;
    bool hasPointer() const override { return pointer_; }
    std::chrono::system_clock::time_point clock() const override;
    std::chrono::milliseconds minimumFrameInterval() const override { return std::chrono::milliseconds(0); }
    void programEnded(const VideoMemory& video, int exitCode, bool runError) override;
    void announce(std::string_view line) override { announced_.emplace_back(line); }

    // The lines announced, in order.
    const std::vector<std::string>& announced() const { return announced_; }
    // The screen as last presented.
    const VideoMemory& screen() const { return shown_; }
    int presentCount() const { return presents_; }
    int waitCount() const { return waits_; }
    // How long each wait was allowed to last, in order.
    const std::vector<std::chrono::milliseconds>& waitTimeouts() const { return timeouts_; }

    // A screen kept by a capture step; throws std::out_of_range naming it when there is none.
    const VideoMemory& capture(std::string_view name) const;

    bool ranOutOfScript() const { return ranOut_; }
    std::size_t stepsLeft() const { return script_.steps().size() - next_; }

    // Filled in by programEnded.
    bool ended() const { return exitCode_.has_value(); }
    std::optional<int> exitCode() const { return exitCode_; }
    bool endedWithRunError() const { return runError_; }
    const VideoMemory& finalScreen() const { return final_; }

private:
    void takeCaptures(const VideoMemory& video);

    Script script_;
    std::size_t next_ = 0;
    bool pointer_;
    VideoMemory shown_;
    VideoMemory final_;
    std::map<std::string, VideoMemory, std::less<>> captures_;
    int presents_ = 0;
    int waits_ = 0;
    std::vector<std::chrono::milliseconds> timeouts_;
    std::optional<std::chrono::system_clock::time_point> clock_;
    std::vector<std::string> announced_;
    bool ranOut_ = false;
    std::optional<int> exitCode_;
    bool runError_ = false;
};

// Reading a screen in assertions. Columns and rows count from 1, like the console's.
// Row `row` of the text screen without its trailing blanks.
std::string TextRow(const VideoMemory& video, int row);
// length characters from (column, row), blanks included; stops at the end of the row.
std::string TextAt(const VideoMemory& video, int column, int row, int length);
std::uint8_t AttributeAt(const VideoMemory& video, int column, int row);
std::uint8_t PixelAt(const VideoMemory& video, int x, int y);
// The whole text screen, rows without trailing blanks joined by line feeds, for messages.
std::string ScreenText(const VideoMemory& video);

}  // namespace starchart
