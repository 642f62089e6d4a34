/*
 * Builds scripts of user input and plays them back to the program with no real screen or keyboard.
 * The Script calls append steps in the order they are chained, and HeadlessBackend walks them with
 * one index, next_, that only moves forward. Each wait first takes the captures standing at that
 * index and then uses up one other step. The free functions at the end read a screen, counting
 * text cells from 1 and pixels from 0.
 */
#include "tests/support/headless_backend.h"

#include <stdexcept>
#include <utility>

namespace starchart {

Script& Script::add(InputEvent event) {
    steps_.emplace_back(std::in_place_type<InputEvent>, event);
    return *this;
}

// The cast keeps the byte value of characters above 7Fh. A line feed goes out as 0Ah, which is not
// the 0Dh that enter() sends.
Script& Script::type(std::string_view text) {
    for (char character : text) key(static_cast<std::uint8_t>(character));
    return *this;
}

Script& Script::key(std::uint8_t character) { return add(InputEvent{KeyEvent{character, 0}}); }

Script& Script::extended(std::uint8_t scanCode) { return add(InputEvent{KeyEvent{0, scanCode}}); }

Script& Script::ctrl(char letter) {
    // Both cases give the same code: 'c' becomes 'C', and 'C' - 'A' + 1 is 03h.
    const char upper = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
    if (upper < 'A' || upper > 'Z') throw std::invalid_argument("Ctrl goes with a letter A to Z");
    return key(static_cast<std::uint8_t>(upper - 'A' + 1));
}

Script& Script::functionKey(int number) {
    if (number < 1 || number > 10) throw std::invalid_argument("the program sees F1 to F10 only");
    // F1 is 3Bh and the rest follow without a gap, so F10 is 3Bh + 9 = 44h.
    return extended(static_cast<std::uint8_t>(0x3B + number - 1));
}

Script& Script::ctrlBreak() { return add(InputEvent{BreakEvent{}}); }

Script& Script::wheel(int notches) { return add(InputEvent{WheelEvent{notches}}); }

Script& Script::clockAt(std::chrono::system_clock::time_point time) {
    steps_.emplace_back(std::in_place_type<ClockAt>, ClockAt{time});
    return *this;
}

Script& Script::mouseTo(std::int16_t horizontal, std::int16_t vertical) {
    // mouse_ outlives the step, so a move made between press() and release() still carries the
    // held button.
    mouse_.horizontal = horizontal;
    mouse_.vertical = vertical;
    return add(InputEvent{mouse_});
}

Script& Script::mouseToPixel(int x, int y) {
    // Only the position is taken from here; the buttons stay as mouse_ has them.
    const MouseEvent at = MouseAtPixel(x, y);
    return mouseTo(at.horizontal, at.vertical);
}

Script& Script::buttons(std::uint8_t buttons) {
    mouse_.buttons = buttons;
    return add(InputEvent{mouse_});
}

Script& Script::idle(int waits) {
    for (int i = 0; i < waits; ++i) steps_.emplace_back(std::in_place_type<Idle>);
    return *this;
}

Script& Script::capture(std::string name) {
    steps_.emplace_back(std::in_place_type<Capture>, Capture{std::move(name)});
    return *this;
}

Script& Script::close() { return add(InputEvent{CloseEvent{}}); }

MouseEvent MouseAtPixel(int x, int y, std::uint8_t buttons) {
    // Pixel (10, 20) becomes 40 across and 20 down in driver units.
    return MouseEvent{buttons, static_cast<std::int16_t>(x * 4), static_cast<std::int16_t>(y)};
}

HeadlessBackend::HeadlessBackend(Script script, bool pointer) : script_(std::move(script)), pointer_(pointer) {}

void HeadlessBackend::present(const VideoMemory& video) {
    shown_ = video;
    ++presents_;
}

void HeadlessBackend::takeCaptures(const VideoMemory& video) {
    const auto& steps = script_.steps();
    // Captures in a row all keep the same screen and cost no wait; a name used again replaces the
    // earlier screen.
    while (next_ < steps.size() && std::holds_alternative<Script::Capture>(steps[next_])) {
        captures_.insert_or_assign(std::get<Script::Capture>(steps[next_]).name, video);
        ++next_;
    }
}

std::chrono::system_clock::time_point HeadlessBackend::clock() const {
    return clock_ ? *clock_ : std::chrono::system_clock::now();
}

std::optional<InputEvent> HeadlessBackend::waitForInput(std::chrono::milliseconds timeout) {
    ++waits_;
    timeouts_.push_back(timeout);
    // Must come before the step is read, since a capture left at next_ would otherwise be taken
    // for an idle wait.
    takeCaptures(shown_);
    const auto& steps = script_.steps();
    // next_ stays at the end, so every further wait brings the close request again.
    if (next_ == steps.size()) {
        ranOut_ = true;
        return InputEvent{CloseEvent{}};
    }
    const Script::Step& step = steps[next_++];
    if (const auto* event = std::get_if<InputEvent>(&step)) return *event;
    // The clock stands still at this time until another such step moves it.
    if (const auto* at = std::get_if<Script::ClockAt>(&step)) clock_ = at->time;
    return std::nullopt;  // an idle wait
}

void HeadlessBackend::programEnded(const VideoMemory& video, int exitCode, bool runError) {
    // Captures at the very end of the script have no later wait to take them, so they get the
    // final screen.
    takeCaptures(video);
    final_ = video;
    exitCode_ = exitCode;
    runError_ = runError;
}

const VideoMemory& HeadlessBackend::capture(std::string_view name) const {
    const auto found = captures_.find(name);
    if (found == captures_.end()) throw std::out_of_range("no screen captured as \"" + std::string(name) + "\"");
    return found->second;
}

std::string TextAt(const VideoMemory& video, int column, int row, int length) {
    if (row < 1 || row > kTextRows || column < 1 || column > kTextColumns) {
        throw std::out_of_range("no text cell at column " + std::to_string(column) + ", row " + std::to_string(row));
    }
    std::string text;
    // The start must lie on the screen, but a length past the last column just gives a shorter
    // text.
    for (int c = column; c < column + length && c <= kTextColumns; ++c) {
        text.push_back(static_cast<char>(video.cell(c, row).character));
    }
    return text;
}

std::string TextRow(const VideoMemory& video, int row) {
    std::string text = TextAt(video, 1, row, kTextColumns);
    // For a blank row the search gives npos, and npos + 1 wraps to 0, so the whole text goes.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::uint8_t AttributeAt(const VideoMemory& video, int column, int row) {
    if (row < 1 || row > kTextRows || column < 1 || column > kTextColumns) {
        throw std::out_of_range("no text cell at column " + std::to_string(column) + ", row " + std::to_string(row));
    }
    return video.cell(column, row).attribute;
}

std::uint8_t PixelAt(const VideoMemory& video, int x, int y) {
    if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) {
        throw std::out_of_range("no pixel at " + std::to_string(x) + ", " + std::to_string(y));
    }
    // The page holds one byte per pixel, row after row from the top.
    return video.page[y * kScreenWidth + x];
}

std::string ScreenText(const VideoMemory& video) {
    std::string text;
    for (int row = 1; row <= kTextRows; ++row) {
        text += TextRow(video, row);
        text += '\n';
    }
    return text;
}

}  // namespace starchart
