#pragma once

// The real desktop window on SDL's offscreen video driver, with helpers that push SDL
// events as a user would cause them and read back what the window shows.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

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

}  // namespace starchart::testing
