#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/sdl/screen_image.h"
#include "machine/machine.h"
#include "machine/screen_geometry.h"

namespace starchart {

// The desktop window: shows video memory sharply scaled at 4:3 with black bars, and turns
// SDL's keyboard, text input and mouse events into the machine's input events. Its own hot
// keys (Alt+Enter and F11 full screen, F12 screenshot) never reach the program.
class SdlWindowBackend final : public Backend {
public:
    // Opens the window; nothing, with the reason in whyNot, when no display can be opened.
    static std::unique_ptr<SdlWindowBackend> Open(std::string& whyNot);
    ~SdlWindowBackend() override;
    SdlWindowBackend(const SdlWindowBackend&) = delete;
    SdlWindowBackend& operator=(const SdlWindowBackend&) = delete;

    void present(const VideoMemory& video) override;
    std::optional<InputEvent> waitForInput(std::chrono::milliseconds timeout) override;
    // SDL gives every desktop window a pointer.
    bool hasPointer() const override { return true; }
    // After a run-time error the window stays, showing the report, until a key, a click or
    // a close.
    void programEnded(const VideoMemory& video, int exitCode, bool runError) override;
    void wake() override;
    // Shows the line in the title for a few seconds; then the title names the keys again.
    void announce(std::string_view line) override;
    // What the title says now.
    std::string title() const { return SDL_GetWindowTitle(window_); }

    // Draws the shown screen into the window and reads back what the renderer drew, at the
    // renderer's output size.
    ScreenImage readRenderedPixels();
    // Where the screen lies in the window, in window coordinates (what mouse events use).
    PixelRect screenAreaInWindow() const;
    std::uint32_t windowId() const { return SDL_GetWindowID(window_); }
    SDL_Window* window() const { return window_; }
    bool fullScreen() const;
    // Saves the shown screen as a PNG in directory; returns the file, or nothing after
    // telling why on standard error.
    std::optional<std::filesystem::path> saveScreenshot(const std::filesystem::path& directory);

private:
    SdlWindowBackend(SDL_Window* window, SDL_Renderer* renderer);

    // Turns one SDL event into at most one input event; keys beyond the first of a text go
    // to pendingKeys_.
    std::optional<InputEvent> handle(const SDL_Event& event);
    std::optional<InputEvent> handleKeyPress(const SDL_KeyboardEvent& key);
    std::optional<InputEvent> handleMouse(int x, int y);
    void toggleFullScreen();
    // Blinks the cursor and restores the title when their time has come.
    void serviceTimers(std::chrono::steady_clock::time_point now);
    bool cursorWanted() const { return shown_.mode == VideoMode::Text && shown_.awaitingTypedInput; }

    void render();
    void show();
    // The shown screen as a texture to smooth into area; nothing when none can be made.
    SDL_Texture* preparePicture(const PixelRect& area);
    SDL_Texture* sourceTexture(int width, int height);
    SDL_Texture* prescaledTexture(int width, int height);
    void dropTextures();

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* source_ = nullptr;
    SDL_Texture* prescaled_ = nullptr;
    int maxTextureSize_ = 4096;
    bool renderTargets_ = false;

    VideoMemory shown_;
    IndexedPicture picture_;              // the shown screen at its own resolution
    std::vector<std::uint32_t> colours_;  // the same in true colour, for the texture
    bool pictureStale_ = true;            // the screen changed since source_ was filled
    bool prescaledReady_ = false;         // prescaled_ holds the enlarged source_
    bool cursorOn_ = true;
    std::chrono::steady_clock::time_point nextBlink_{};
    std::chrono::steady_clock::time_point blinkingEnds_{};
    std::optional<std::chrono::steady_clock::time_point> restoreTitleAt_;
    std::string announced_;  // the lines the title shows until restoreTitleAt_

    std::chrono::steady_clock::time_point lastAsked_{};  // when SDL last took in the display's events
    std::deque<KeyEvent> pendingKeys_;
    bool swallowText_ = false;
    MouseEvent mouse_{};
    std::chrono::steady_clock::time_point lastButtonChange_{};
    std::optional<SDL_Event> heldButton_;  // a button change that comes too soon after the last
    std::chrono::steady_clock::time_point heldUntil_{};
    Uint32 wakeEvent_ = static_cast<Uint32>(-1);  // SDL's event for wake(), registered once
    bool woken_ = false;                          // such an event was taken
};

}  // namespace starchart
