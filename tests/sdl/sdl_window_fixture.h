#pragma once

// The real desktop window on SDL's offscreen video driver, with helpers that push SDL
// events as a user would cause them and read back what the window shows.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/sdl/sdl_window_backend.h"
#include "machine/screen_geometry.h"
#include "tests/support/scratch_directory.h"

namespace starchart::testing {

inline constexpr std::uint32_t kBlack = 0xFF000000;
inline constexpr std::uint32_t kBrown = 0xFFAA5500;
inline constexpr std::uint32_t kGreen = 0xFF00AA00;

inline std::unique_ptr<SdlWindowBackend> OpenOffscreenWindow(int width, int height) {
    // No display is needed: SDL draws into memory. Its offscreen OpenGL surfaces keep their
    // first size, so the software renderer draws, straight into the window's own pixels;
    // that leaves OpenGL unloaded, whose libraries the leak checker would blame.
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_RENDER_DRIVER", "software", 1);
    ::setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    std::string whyNot;
    std::unique_ptr<SdlWindowBackend> window = SdlWindowBackend::Open(whyNot);
    if (window) SDL_SetWindowSize(window->window(), width, height);
    EXPECT_TRUE(window) << whyNot;
    return window;
}

inline void PushKey(const SdlWindowBackend& window, SDL_Scancode scancode, SDL_Keycode keycode,
                    std::uint16_t modifiers = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = window.windowId();
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = keycode;
    event.key.keysym.mod = modifiers;
    SDL_PushEvent(&event);
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    SDL_PushEvent(&event);
}

inline void PushText(const SdlWindowBackend& window, const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = window.windowId();
    std::snprintf(event.text.text, sizeof event.text.text, "%s", utf8);
    SDL_PushEvent(&event);
}

inline void PushMotion(const SdlWindowBackend& window, int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = window.windowId();
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
}

inline void PushButton(const SdlWindowBackend& window, std::uint8_t button, bool down, int x, int y) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = window.windowId();
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

// The window position of the centre of screen pixel (x, y) of the 320x200 page.
inline SDL_Point WindowPointOfPixel(const SdlWindowBackend& window, int x, int y) {
    const PixelRect area = window.screenAreaInWindow();
    return {area.x + static_cast<int>((x + 0.5) * area.width / 320),
            area.y + static_cast<int>((y + 0.5) * area.height / 200)};
}

// How often each colour appears in the window area that shows screen pixels
// [x0, x1) x [y0, y1) of a screen of width x height pixels.
inline std::map<std::uint32_t, int> ColoursShown(const ScreenImage& shown, int screenWidth, int screenHeight, int x0,
                                                 int y0, int x1, int y1) {
    const PixelRect area = FitScreenArea(shown.width, shown.height);
    std::map<std::uint32_t, int> colours;
    const int left = area.x + x0 * area.width / screenWidth, right = area.x + x1 * area.width / screenWidth;
    const int top = area.y + y0 * area.height / screenHeight, bottom = area.y + y1 * area.height / screenHeight;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) ++colours[shown.at(x, y)];
    }
    return colours;
}

// The colours the window shows for text cell (column, row).
inline std::map<std::uint32_t, int> CellColoursShown(const ScreenImage& shown, int column, int row) {
    return ColoursShown(shown, 640, 400, (column - 1) * 8, (row - 1) * 16, column * 8, row * 16);
}

inline std::uint32_t MostCommon(const std::map<std::uint32_t, int>& colours) {
    std::uint32_t best = 0;
    int count = -1;
    for (const auto& [colour, n] : colours) {
        if (n > count) {
            best = colour;
            count = n;
        }
    }
    return best;
}

// A scripted user of the whole program in the window.
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

inline std::string RowText(const VideoMemory& video, int row) {
    std::string text;
    for (int column = 1; column <= kTextColumns; ++column)
        text.push_back(static_cast<char>(video.cell(column, row).character));
    return text;
}

inline bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

// One thing the user does once the screen is ready for it.
struct Step {
    std::string what;
    std::function<bool(const VideoMemory&)> ready;
    std::function<void(const VideoMemory&)> act;
    milliseconds after{0};  // at least this long after the step before
};

// Stands between the program and the window: sees what the program shows and, whenever
// the program waits for input, does the next step whose screen has come.
class ScriptedUser : public Backend {
public:
    ScriptedUser(SdlWindowBackend& window, std::vector<Step> steps) : window_(window), steps_(std::move(steps)) {}

    void present(const VideoMemory& video) override {
        if (!(video.layer == shown_.layer)) layers_.push_back(video.layer);
        shown_ = video;
        window_.present(video);
    }
    void wake() override { window_.wake(); }
    void announce(std::string_view line) override { window_.announce(line); }
    std::optional<InputEvent> waitForInput(milliseconds timeout) override {
        const auto now = Clock::now();
        if (done() < steps_.size() && now - lastStep_ >= steps_[next_].after && steps_[next_].ready(shown_)) {
            steps_[next_++].act(shown_);
            lastStep_ = Clock::now();
        }
        // A script that stalls closes the window rather than hanging the test: however busy
        // the machine, each step comes well within a minute of the one before.
        if (now - lastStep_ > std::chrono::seconds(60)) return CloseEvent{};
        // The script looks again every few milliseconds, even while the program has gone
        // idle and waits for the next event, which only the script can bring.
        return window_.waitForInput(std::min(timeout, milliseconds(20)));
    }
    bool hasPointer() const override { return window_.hasPointer(); }
    milliseconds minimumFrameInterval() const override { return window_.minimumFrameInterval(); }
    void programEnded(const VideoMemory& video, int exitCode, bool runError) override {
        shown_ = video;
        window_.programEnded(video, exitCode, runError);
    }

    std::size_t done() const { return next_; }
    std::string stalledAt() const { return next_ < steps_.size() ? steps_[next_].what : "nothing"; }
    const VideoMemory& shown() const { return shown_; }
    // Each layer the window was given, as it changed.
    const std::vector<ScreenLayer>& layers() const { return layers_; }

private:
    SdlWindowBackend& window_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    VideoMemory shown_;
    std::vector<ScreenLayer> layers_;
    Clock::time_point lastStep_ = Clock::now();
};

}  // namespace starchart::testing
