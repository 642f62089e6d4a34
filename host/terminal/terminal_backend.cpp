#include "host/terminal/terminal_backend.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <deque>
#include <string_view>

#include "host/terminal/announcement_row.h"
#include "host/terminal/cell_renderer.h"
#include "host/terminal/chart_pictures.h"
#include "host/terminal/input_decoder.h"
#include "host/terminal/screen_layout.h"
#include "host/terminal/terminal_abilities.h"
#include "host/terminal/terminal_session.h"
#include "text/quoted_bytes.h"

namespace starchart {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long the bytes after an Esc may take to come before the Esc counts as the key,
// unless ESCDELAY (milliseconds, as terminal libraries read it) says otherwise.
constexpr milliseconds kDefaultEscapeDelay{50};
constexpr milliseconds kLongestEscapeDelay{10000};
// Once Esc [ or Esc O has come, the rest of the sequence may take this long: over a slow
// link the bytes of one key come far apart, and no one types Esc and then [ that fast.
constexpr milliseconds kSequenceWait{1000};
// How long a terminal may take to answer the start-up questions; one that ignores them
// costs this once.
constexpr milliseconds kAnswerWait{1000};
// Pixel pictures are large: a moving cross sends at most one in this time.
constexpr milliseconds kPictureInterval{50};

// Hides the cursor as well; draw shows it again at the end of a frame that waits for typed input.
constexpr std::string_view kBeginFrame = "\x1B[?2026h\x1B[?25l";  // synchronised output
constexpr std::string_view kEndFrame = "\x1B[?2026l";
constexpr std::string_view kShowCursor = "\x1B[?25h";
constexpr std::string_view kDeleteKittyPictures = "\x1B_Ga=d,d=A\x1B\\";

// Accepts ESCDELAY when the whole text is a number from 0 up. "25" gives 25 ms and "60000" is cut
// to 10000, while "25ms", "-1", an empty text and a number too large for long long give the
// default.
milliseconds EscapeDelayFromEnvironment() {
    const char* text = std::getenv("ESCDELAY");
    if (text == nullptr) return kDefaultEscapeDelay;
    const std::string_view digits(text);
    long long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size() || value < 0) {
        return kDefaultEscapeDelay;
    }
    return std::min(milliseconds(value), kLongestEscapeDelay);
}

// Gives the button's bit in the mask kept in buttons_. Button 3, which a report uses for "none",
// gives 0 and so changes nothing when combined with the mask.
std::uint8_t DosButton(int terminalButton) {
    switch (terminalButton) {
        case 0: return 1;  // left
        case 1: return 4;  // middle
        case 2: return 2;  // right
        default: return 0;
    }
}

class TerminalBackend final : public Backend {
public:
    explicit TerminalBackend(std::unique_ptr<TerminalSession> session) : session_(std::move(session)) {
        size_ = session_->size();
        askAbilities();
        const char* term = std::getenv("TERM");
        mouse_ = TerminalReportsMouse(term != nullptr ? term : "");
        const char* colorterm = std::getenv("COLORTERM");
        colours_.depth = ColourDepthOf(colorterm != nullptr ? colorterm : "", term != nullptr ? term : "");
        if (mouse_) session_->enableMouse(abilities_.mouseInPixels);
        if (abilities_.pixels == PixelProtocol::Kitty) session_->addToFarewell(kDeleteKittyPictures);
    }

    void present(const VideoMemory& video) override {
        shownVideo_ = video;
        haveVideo_ = true;
        draw();
    }

    std::optional<InputEvent> waitForInput(milliseconds timeout) override {
        const auto deadline = Clock::now() + timeout;
        for (bool first = true;; first = false) {
            if (!events_.empty()) {
                InputEvent event = events_.front();
                events_.pop_front();
                return event;
            }
            const auto now = Clock::now();
            // Its time over, the announced line gives the row back to what it covered.
            if (announcements_.expire(now) && haveVideo_) draw();
            if (picturePending_ && now >= lastPicture_ + kPictureInterval) draw();
            if (!unread_.empty() && now >= lastByte_ + unfinishedInputWait()) {
                decodeUnread(/*moreMayFollow=*/false);
                continue;
            }
            if (!first && now >= deadline) return std::nullopt;  // but look at least once

            auto wakeAt = deadline;
            if (!unread_.empty()) wakeAt = std::min(wakeAt, lastByte_ + unfinishedInputWait());
            if (picturePending_) wakeAt = std::min(wakeAt, lastPicture_ + kPictureInterval);
            if (const auto until = announcements_.until()) wakeAt = std::min(wakeAt, *until);
            const auto wait = std::max(milliseconds(0), std::chrono::ceil<milliseconds>(wakeAt - now));
            switch (session_->wait(wait)) {
                case TerminalSession::Wake::Input:
                    if (!readInput()) return CloseEvent{};
                    break;
                case TerminalSession::Wake::Resized:
                case TerminalSession::Wake::Resumed: redrawEverything(); break;
                case TerminalSession::Wake::CloseAsked: return CloseEvent{};
                case TerminalSession::Wake::Woken: return std::nullopt;
                case TerminalSession::Wake::Timeout: break;
            }
        }
    }

    bool hasPointer() const override { return mouse_; }

    // The line shows on the last row for a while; a line told before the first screen waits
    // for it.
    void announce(std::string_view line) override {
        announcements_.add(ShownOnTerminal(line), Clock::now());
        if (haveVideo_) draw();
    }

    void wake() override { session_->wake(); }

    void programEnded(const VideoMemory& video, int /*exitCode*/, bool runError) override {
        // The last screen must be presented before restore(), because the session ignores writes
        // after it. The error report therefore goes straight to standard output.
        present(video);
        session_->restore();
        if (runError && video.mode == VideoMode::Text) {
            // The report is at the cursor of the screen just left: show that screen again.
            const std::string lines = TextScreenAsLines(video);
            std::size_t done = 0;
            while (done < lines.size()) {
                // A write may take part of the bytes; the loop goes on from where it stopped.
                const ssize_t written = ::write(STDOUT_FILENO, lines.data() + done, lines.size() - done);
                if (written <= 0) break;
                done += static_cast<std::size_t>(written);
            }
        }
    }

private:
    // Sends the questions, then reads until the device attributes come or kAnswerWait is over.
    // Answers that came before the time ran out still count, and the others keep their defaults.
    void askAbilities() {
        session_->write(kAbilityQuestions);
        AbilityAnswers answers;
        const auto deadline = Clock::now() + kAnswerWait;
        while (!answers.complete() && Clock::now() < deadline) {
            const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
            const auto wake = session_->wait(std::max(milliseconds(0), left));
            // The request is not lost: the session's flag stays set, so the next wait reports it
            // again.
            if (wake == TerminalSession::Wake::CloseAsked) break;
            if (wake != TerminalSession::Wake::Input) continue;
            std::array<char, 512> buffer{};
            const long got = session_->read(buffer.data(), buffer.size());
            if (got == 0) break;
            if (got < 0) continue;
            unread_.append(buffer.data(), static_cast<std::size_t>(got));
            lastByte_ = Clock::now();
            while (!unread_.empty()) {
                // Decoded as if more may follow, so an incomplete sequence stays in unread_, where
                // waitForInput later completes it or cuts it short.
                const DecodedInput decoded = DecodeTerminalInput(unread_, true);
                if (decoded.length == 0) break;
                answers.take(decoded.input);
                // mouse_ is still false at this point, so a mouse report read here is dropped.
                take(decoded.input);  // keys typed meanwhile are kept
                unread_.erase(0, decoded.length);
            }
        }
        abilities_ = answers.abilities();
        // The size from the system takes precedence; the terminal's own answer fills in when the
        // system gave none.
        if (size_.cellWidth == 0 && abilities_.cellWidth > 0) {
            size_.cellWidth = abilities_.cellWidth;
            size_.cellHeight = abilities_.cellHeight;
        }
        // Pixel mouse positions are of no use without knowing the cells' size.
        abilities_.mouseInPixels = abilities_.mouseInPixels && size_.cellWidth > 0;
    }

    // How long the bytes that begin a longer input may wait for the rest.
    milliseconds unfinishedInputWait() const {
        // Sequences begun with Esc [ or Esc O get the longer wait, unless ESCDELAY is longer
        // still: at 2000 it applies to both cases.
        const bool sequenceBegun = unread_.size() >= 2 && unread_[0] == '\x1B' &&
                                   (unread_[1] == '[' || unread_[1] == 'O');
        return sequenceBegun ? std::max(kSequenceWait, escapeDelay_) : escapeDelay_;
    }

    // False when the terminal has gone.
    bool readInput() {
        std::array<char, 4096> buffer{};
        const long got = session_->read(buffer.data(), buffer.size());
        if (got == 0) return false;
        // A negative count means that nothing was there after all, which is no reason to close.
        if (got > 0) {
            unread_.append(buffer.data(), static_cast<std::size_t>(got));
            // The wait for an unfinished sequence starts again with each read that brings bytes.
            lastByte_ = Clock::now();
            decodeUnread(/*moreMayFollow=*/true);
        }
        return true;
    }

    void decodeUnread(bool moreMayFollow) {
        while (!unread_.empty()) {
            const DecodedInput decoded = DecodeTerminalInput(unread_, moreMayFollow);
            // Nothing could be decoded yet. The bytes stay for the next read or until
            // unfinishedInputWait() has passed.
            if (decoded.length == 0) return;
            take(decoded.input);
            unread_.erase(0, decoded.length);
            moreMayFollow = true;  // only the stalled sequence at the front is cut short
        }
    }

    // Queues keys, breaks and mouse changes. Other inputs, such as late answers to the start-up
    // questions, match no branch and are dropped.
    void take(const TerminalInput& input) {
        if (const auto* key = std::get_if<KeyEvent>(&input)) {
            events_.push_back(*key);
        } else if (std::holds_alternative<BreakEvent>(input)) {
            events_.push_back(BreakEvent{});
        } else if (const auto* report = std::get_if<TerminalMouseReport>(&input)) {
            takeMouse(*report);
        }
    }

    void takeMouse(const TerminalMouseReport& report) {
        if (!mouse_) return;
        if (report.code & 64) {
            if (const std::optional<int> notches = WheelNotches(report)) events_.push_back(WheelEvent{*notches});
            return;
        }
        const int button = report.code & 3;
        if (report.code & 32) {
            buttons_ = DosButton(button);  // a motion report names the button held, if any
        } else if (report.released) {
            buttons_ = button == 3 ? 0 : static_cast<std::uint8_t>(buttons_ & ~DosButton(button));
        } else {
            buttons_ = static_cast<std::uint8_t>(buttons_ | DosButton(button));
        }
        const ChartArea area = chartArea();
        const ChartPixel pixel = abilities_.mouseInPixels ? ChartPixelAtPoint(area, size_, report.x, report.y)
                                                          : ChartPixelAtCell(area, report.x, report.y);
        const MouseEvent event{buttons_, static_cast<std::int16_t>(pixel.x * 4), static_cast<std::int16_t>(pixel.y)};
        if (event == lastMouse_) return;
        lastMouse_ = event;
        events_.push_back(event);
    }

    ChartArea chartArea() const { return FitChartArea(size_, abilities_.pixels != PixelProtocol::None); }

    void redrawEverything() {
        const TerminalSize newSize = session_->size();
        size_.columns = newSize.columns;
        size_.rows = newSize.rows;
        // Keeps the known cell size when the system gives none, since it may have come from the
        // terminal's answer at start-up.
        if (newSize.cellWidth > 0) {
            size_.cellWidth = newSize.cellWidth;
            size_.cellHeight = newSize.cellHeight;
        }
        // What the terminal shows is no longer known, so the next draw must not compare with the
        // old grid.
        gridValid_ = false;
        if (haveVideo_) draw();
    }

    // The page with the host's layer over it, when there is one.
    const GraphicsPage& shownPage() {
        if (shownVideo_.layer == ScreenLayer{}) return shownVideo_.page;
        IndexedPicture picture{kScreenWidth, kScreenHeight, {shownVideo_.page.begin(), shownVideo_.page.end()}};
        DrawScreenLayer(shownVideo_.layer, picture);
        std::copy(picture.indices.begin(), picture.indices.end(), layeredPage_.begin());
        return layeredPage_;
    }

    void draw() {
        // Night vision on or off: every cell is shown in other colours.
        if (shownVideo_.nightVision != colours_.nightVision) {
            colours_.nightVision = shownVideo_.nightVision;
            gridValid_ = false;
        }
        const bool pictures = shownVideo_.mode == VideoMode::Graphics && abilities_.pixels != PixelProtocol::None;
        if (pictures && Clock::now() < lastPicture_ + kPictureInterval) {
            picturePending_ = true;
            return;
        }
        picturePending_ = false;

        std::string frame(kBeginFrame);
        if (pictureShown_ && (!pictures || !gridValid_)) {
            // Text over a picture: kitty keeps pictures apart from text, a sixel lives in
            // the cells and goes with a cleared screen.
            if (abilities_.pixels == PixelProtocol::Kitty) frame += kDeleteKittyPictures;
            gridValid_ = false;
            pictureShown_ = false;
        }
        CellGrid next(size_.columns, size_.rows, TerminalCell{U' ', 7, 0});
        const bool tooSmall = shownVideo_.mode == VideoMode::Text && !HoldsTextScreen(size_);
        if (tooSmall) {
            ComposeTooSmallMessage(next);
        } else if (shownVideo_.mode == VideoMode::Text) {
            ComposeTextScreen(shownVideo_, next);
        } else if (!pictures) {
            pictures_.drawInSymbols(shownPage(), shownVideo_.pageWords, chartArea(), next);
        }
        // Over the text screen's last row or what is beside it, the chart's last row of
        // symbols, or the row a picture keeps free; never over the request for more room.
        if (!tooSmall) ComposeAnnouncements(announcements_, next);
        RenderCellChanges(gridValid_ ? &shownGrid_ : nullptr, next, frame, colours_);
        shownGrid_ = std::move(next);
        gridValid_ = true;

        if (pictures) {
            const ChartArea area = chartArea();
            if (abilities_.pixels == PixelProtocol::Kitty) frame += kDeleteKittyPictures;
            AppendCursorMove(frame, area.column, area.row);
            frame += pictures_.drawInPixels(shownPage(), area, size_.cellWidth, size_.cellHeight, abilities_.pixels,
                                            colours_.nightVision);
            pictureShown_ = true;
            lastPicture_ = Clock::now();
        }
        if (shownVideo_.mode == VideoMode::Text && shownVideo_.awaitingTypedInput && HoldsTextScreen(size_)) {
            AppendCursorMove(frame, TextScreenLeft(size_) + shownVideo_.cursorColumn - 1,
                             TextScreenTop(size_) + shownVideo_.cursorRow - 1);
            frame += kShowCursor;
        }
        frame += kEndFrame;
        session_->write(frame);
    }

    std::unique_ptr<TerminalSession> session_;
    TerminalSize size_;
    TerminalAbilities abilities_;
    bool mouse_ = false;
    ChartPictures pictures_;
    CellColours colours_;
    Announcements announcements_;

    VideoMemory shownVideo_;
    GraphicsPage layeredPage_{};
    bool haveVideo_ = false;
    CellGrid shownGrid_;
    bool gridValid_ = false;
    bool pictureShown_ = false;
    bool picturePending_ = false;
    Clock::time_point lastPicture_{};

    const milliseconds escapeDelay_ = EscapeDelayFromEnvironment();
    std::string unread_;
    Clock::time_point lastByte_{};
    std::deque<InputEvent> events_;
    std::uint8_t buttons_ = 0;
    // No real state equals this one, since buttons_ holds at most 1 | 2 | 4 = 7, so the first
    // report makes an event.
    MouseEvent lastMouse_{0xFF, -1, -1};
};

}  // namespace

// On failure whyNot has been filled in by TerminalSession::Open. On success the constructor asks
// its questions before this returns, which can take about a second with a silent terminal.
std::unique_ptr<Backend> OpenTerminalBackend(std::string& whyNot) {
    std::unique_ptr<TerminalSession> session = TerminalSession::Open(whyNot);
    if (!session) return nullptr;
    return std::make_unique<TerminalBackend>(std::move(session));
}

}  // namespace starchart
