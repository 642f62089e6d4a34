#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "machine/screen_layer.h"

namespace starchart {

inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;
inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 200;

enum class VideoMode : std::uint8_t { Text, Graphics };

// One cell of the text screen: a code page 437 character and its attribute
// (background * 16 + foreground).
struct TextCell {
    std::uint8_t character = ' ';
    std::uint8_t attribute = 0x07;
    friend bool operator==(const TextCell&, const TextCell&) = default;
};

// The 320x200 graphics page as palette indices 0-15, row after row from the top left.
using GraphicsPage = std::array<std::uint8_t, kScreenWidth * kScreenHeight>;

// A word written over the graphics page in an 8x8 font by what draws over a chart, kept
// beside the page as text: a backend that shows the page too coarsely for the font's
// pixels (a terminal in block symbols) can write the word in its own letters instead.
struct PageWord {
    std::string text;                // printable ASCII, one 8x8 box a character
    std::int16_t left = 0, top = 0;  // the first box's top-left pixel
    std::uint8_t colour = 0;         // the pixels it painted are this colour
    friend bool operator==(const PageWord&, const PageWord&) = default;
};

// The words over the graphics page and, once a chart has made room for them, the page as it
// was before the first was written: each pixel's colour, with kMayCover added where a word
// may hide it (the sky, what was drawn under the stars, the ground) and not where it must
// not (a star, a body, the frame). Both are emptied with the page.
struct PageWords {
    static constexpr std::uint8_t kMayCover = 0x10;
    std::vector<PageWord> words;
    std::vector<std::uint8_t> beneath;  // empty, or one byte a pixel of the page
    friend bool operator==(const PageWords&, const PageWords&) = default;
};

// Everything a backend shows. The current mode decides which half is on the screen.
struct VideoMemory {
    VideoMode mode = VideoMode::Text;
    std::array<TextCell, kTextColumns * kTextRows> cells{};
    int cursorColumn = 1;             // 1-80
    int cursorRow = 1;                // 1-25
    std::uint8_t attribute = 0x07;    // the attribute of later output
    bool awaitingTypedInput = false;  // a line is being typed: backends show the cursor
    GraphicsPage page{};
    // No part of the PC: how the host shows its colours. With night vision every backend draws
    // the palette's reds (DisplayPalette); the host's key for it (kNightVisionScanCode) turns
    // it on and off on every screen, and the program never sees that key.
    bool nightVision = false;
    PageWords pageWords;  // words over the page, also painted into it
    ScreenLayer layer;    // drawn by the host over the page, never part of it

    TextCell& cell(int column, int row) { return cells[(row - 1) * kTextColumns + (column - 1)]; }
    const TextCell& cell(int column, int row) const { return cells[(row - 1) * kTextColumns + (column - 1)]; }
};

// A key in DOS form: a character, or character 0 and the scan code of an extended key.
struct KeyEvent {
    std::uint8_t character = 0;
    std::uint8_t scanCode = 0;
    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};
// The whole mouse state after a change: buttons (bit 0 left, 1 right, 2 middle) and the
// position in driver units (4 per pixel column, 1 per pixel row).
struct MouseEvent {
    std::uint8_t buttons = 0;
    std::int16_t horizontal = 0;
    std::int16_t vertical = 0;
    friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};
// The mouse wheel turned, which the PC's mouse driver never reported: notches away from the
// user are positive.
struct WheelEvent {
    int notches = 0;
    friend bool operator==(const WheelEvent&, const WheelEvent&) = default;
};
struct BreakEvent {};  // Ctrl-Break (Ctrl+C on Linux)
struct CloseEvent {};  // the user closed the window or hung up the terminal
using InputEvent = std::variant<KeyEvent, MouseEvent, WheelEvent, BreakEvent, CloseEvent>;

// How long a window or a terminal shows a line the program announced (Backend::announce):
// long enough to read a sentence as the screen opens.
inline constexpr std::chrono::seconds kAnnouncementTime{10};

// What shows the emulated machine to the user and feeds it input. Backends know nothing
// of the program: they draw video memory and translate their own events to InputEvent.
class Backend {
public:
    virtual ~Backend() = default;
    // Show the current screen.
    virtual void present(const VideoMemory& video) = 0;
    // Wait at most timeout for one event; nothing on timeout.
    virtual std::optional<InputEvent> waitForInput(std::chrono::milliseconds timeout) = 0;
    // Whether a pointing device is there; decides whether the program uses a mouse.
    virtual bool hasPointer() const = 0;
    // The shortest time between two presents while the program polls; a backend that must
    // see every change (the headless one) says 0.
    virtual std::chrono::milliseconds minimumFrameInterval() const { return std::chrono::milliseconds(16); }
    // A line about what the start-up options chose ("Tonight at Paris: 18:58 ..."), told
    // as the program starts; it also goes to standard error before and after the run. A
    // window shows it in its title for a while, a terminal on its last row, a page in its
    // status line; the PC had no such place, so by default it is not shown.
    virtual void announce(std::string_view /*line*/) {}
    // Called once as the program ends, after the last write to the screen. A backend may keep
    // a run-time error readable here before it closes.
    virtual void programEnded(const VideoMemory& /*video*/, int /*exitCode*/, bool /*runError*/) {}
    // The time of day, for what follows the clock (a live sky); a test's backend may keep a
    // clock of its own.
    virtual std::chrono::system_clock::time_point clock() const { return std::chrono::system_clock::now(); }
    // Ends the current wait for input early, with nothing; safe to call from any thread.
    virtual void wake() {}
};

class Machine;

// What runs beside the program, on the same machine, when a start-up option asks for it (a
// telescope): it takes the keys the program can never read and keeps the screen's layer up
// to date. Both are called on the program's own thread, in the machine's waits for input.
class Companion {
public:
    virtual ~Companion() = default;
    // A key that came in; true when the companion takes it, and the program never sees it.
    virtual bool takeKey(Machine& machine, const KeyEvent& key) = 0;
    // After each wait for input, whatever ended it.
    virtual void refresh(Machine& machine) = 0;
};

// The emulated PC: video memory, the keyboard buffer, the mouse and the Ctrl-Break flag.
// The program's console, keyboard, mouse and graphics services (console.h, keyboard.h,
// mouse.h, graphics.h) work on it; a backend only shows it and feeds it.
class Machine {
public:
    explicit Machine(Backend* backend = nullptr) : backend_(backend) {}

    VideoMemory video;

    std::deque<KeyEvent> keyBuffer;              // keys typed and not yet read
    std::uint8_t pendingScanCode = 0;            // an extended key's scan code between its two reads
    std::array<std::uint8_t, 128> lineBuffer{};  // the line editor's buffer, keeps earlier lines
    MouseEvent mouse;                            // the latest mouse state
    bool breakRequested = false;                 // Ctrl-Break seen, acted on at the next key read or write
    // The extras, which the program's own reads never see: the extended keys above 84h that
    // the chart view takes (the basic keyboard read drops them), and the wheel's notches.
    // Only the chart view reads them; it forgets what came before it was shown.
    std::deque<std::uint8_t> extraKeys;
    int wheelNotches = 0;
    static constexpr std::size_t kMostExtraKeys = 64;
    // A moment at which the program looks again without any input (the live sky's next
    // minute): no wait lasts beyond it, the idle one neither.
    std::optional<std::chrono::system_clock::time_point> alarm;

    Companion* companion = nullptr;  // none unless a start-up option asks for one

    Backend* backend() const { return backend_; }
    bool hasPointer() const { return backend_ != nullptr && backend_->hasPointer(); }

    // A write to video memory: it is shown no later than the next wait for input.
    void touch() {
        screenChanged_ = true;
        emptyWaits_ = 0;
    }

    // Shows what changed, then takes at most one event from the backend, waiting at most
    // timeout: keys go to the key buffer, mouse states replace the mouse, a break sets the
    // flag, a close ends the program with exit code 255. Returns whether an event came.
    // A program that keeps asking with nothing written and nothing come in between can only
    // go round the same loop until the next event: as an emulator halts an idle processor,
    // the machine then waits in the backend for that event, however short the timeout.
    bool pumpInput(std::chrono::milliseconds timeout);
    // Takes at most one event already there, as pumpInput(0) does, but never waits for the
    // next one and counts for nothing towards going idle: a program that looks for a break
    // while it works (reading a long file on a slow machine) is no polling loop.
    bool takeWaitingInput();

    // Empty waits in a row, with nothing written, before the machine waits for the next
    // event, and how long they must have gone on.
    static constexpr int kEmptyWaitsBeforeIdle = 4;
    std::chrono::milliseconds idleAfter{2000};
    // How long an idle wait lasts at most: an hour, within every backend's range.
    static constexpr std::chrono::milliseconds kIdleWait{3'600'000};

    // Shows what changed now.
    void present();

    // The backend's time of day (the system's without a backend).
    std::chrono::system_clock::time_point clock() const {
        return backend_ != nullptr ? backend_->clock() : std::chrono::system_clock::now();
    }
    // Whether the alarm is set and its moment has come.
    bool alarmDue() const { return alarm && clock() >= *alarm; }

    // How far a polling loop has gone towards waiting idle. A screen the program redraws
    // by itself, at its alarm, changes nothing the user did: the loop takes up where it was.
    struct Idleness {
        int emptyWaits = 0;
        std::chrono::steady_clock::time_point firstEmptyWait{};
    };
    Idleness idleness() const { return {emptyWaits_, firstEmptyWait_}; }
    void resumeIdleness(const Idleness& idleness) {
        emptyWaits_ = idleness.emptyWaits;
        firstEmptyWait_ = idleness.firstEmptyWait;
    }

private:
    bool pump(std::chrono::milliseconds timeout, bool countsAsWait);

    Backend* backend_;
    bool screenChanged_ = true;
    int emptyWaits_ = 0;
    std::chrono::steady_clock::time_point firstEmptyWait_{};
    std::chrono::steady_clock::time_point lastPresent_{};
};

}  // namespace starchart
