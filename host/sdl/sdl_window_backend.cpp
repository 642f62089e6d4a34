#include "host/sdl/sdl_window_backend.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <utility>

#include "host/sdl/key_translation.h"
#include "host/sdl/renderer_choice.h"
#include "host/sdl/screenshot.h"
#include "host/sdl/sdl_backend.h"
#include "machine/code_page_437.h"

namespace starchart {

namespace {

using Clock = std::chrono::steady_clock;

// The title names the keys the window and the chart have beyond the program's own menu.
constexpr const char* kTitle =
    "starchart \u2014 F5\u2013F8 overlays, F10 deep sky, Alt+G grid, F11 full screen, Shift+F11 night, F12 picture";
// The PC's cursor blinks every 16 frames of its 70 Hz display: 8 on, 8 off. As on a
// desktop, it stops blinking, and stays on, a while after the last typing: a window that
// waits for the user draws nothing.
constexpr auto kCursorBlink = std::chrono::milliseconds(114);
constexpr auto kCursorBlinksFor = std::chrono::seconds(10);
constexpr auto kTitleNoticeTime = std::chrono::seconds(3);
// How long a press or a release of the mouse buttons lasts at the least.
constexpr auto kShortestButtonState = std::chrono::milliseconds(50);
// A wait takes in the display's news as it ends; asking again sooner finds nothing new.
constexpr auto kAskAgainAfter = std::chrono::milliseconds(1);

int MillisecondsUntil(Clock::time_point when, Clock::time_point now) {
    if (when <= now) return 0;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(when - now).count();
    return static_cast<int>(std::min<long long>(ms, 1000 * 60));
}

// SDL falls back to drawing into memory when it finds no display; a window nobody can see
// is no window, unless SDL was asked for exactly that (as the tests do).
bool ShowsOnADisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return false;
    const std::string name = driver;
    if (name != "offscreen" && name != "dummy") return true;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return asked != nullptr && std::string(asked).find(name) != std::string::npos;
}

bool IsModifierKey(SDL_Scancode scancode) { return scancode >= SDL_SCANCODE_LCTRL && scancode <= SDL_SCANCODE_RGUI; }

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != 0;
}

}  // namespace

std::unique_ptr<SdlWindowBackend> SdlWindowBackend::Open(std::string& whyNot) {
    // A star chart may be looked at for long: let the desktop's screen saver be.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The software renderer draws into the window's own frame buffer, not through OpenGL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Without a display named and no driver asked for, there is nothing to open; asking SDL
    // anyway only makes its Wayland probe print an error on the way to the terminal.
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY") && !IsSet("SDL_VIDEODRIVER")) {
        whyNot = "no display could be opened: DISPLAY is not set";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        whyNot = std::string("no display could be opened: ") + SDL_GetError();
        return nullptr;
    }
    if (!ShowsOnADisplay()) {
        const char* display = std::getenv("DISPLAY");
        whyNot = display != nullptr && *display != 0 ? std::string("no display could be opened at ") + display
                                                     : std::string("no display could be opened: DISPLAY is not set");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {};
    const WindowSize size = ChooseFirstWindowSize(usable.w, usable.h);
    SDL_Window* window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                          size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        whyNot = std::string("the window could not be opened: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, 320, 240);
    SDL_Renderer* renderer = nullptr;
    if (GraphicsProcessorDrawsOpenGl("/dev/dri", std::getenv("LIBGL_ALWAYS_SOFTWARE"))) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    }
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) {
        whyNot = std::string("the window cannot be drawn in: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::unique_ptr<SdlWindowBackend>(new SdlWindowBackend(window, renderer));
}

SdlWindowBackend::SdlWindowBackend(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {
    wakeEvent_ = SDL_RegisterEvents(1);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        if (info.max_texture_width > 0 && info.max_texture_height > 0) {
            maxTextureSize_ = std::min(info.max_texture_width, info.max_texture_height);
        }
        renderTargets_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    }
    // The program draws its own cross; the system pointer would hide what it points at.
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    show();
}

SdlWindowBackend::~SdlWindowBackend() {
    dropTextures();
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindowBackend::present(const VideoMemory& video) {
    const bool cursorMoved = video.cursorColumn != shown_.cursorColumn || video.cursorRow != shown_.cursorRow ||
                             video.awaitingTypedInput != shown_.awaitingTypedInput;
    shown_ = video;
    pictureStale_ = true;
    // Typing shows the cursor at once where it went, as the PC's does.
    if (cursorWanted() && cursorMoved) {
        const Clock::time_point now = Clock::now();
        cursorOn_ = true;
        nextBlink_ = now + kCursorBlink;
        blinkingEnds_ = now + kCursorBlinksFor;
    }
    show();
}

std::optional<InputEvent> SdlWindowBackend::waitForInput(std::chrono::milliseconds timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        if (!pendingKeys_.empty()) {
            const KeyEvent key = pendingKeys_.front();
            pendingKeys_.pop_front();
            return key;
        }
        SDL_Event event;
        if (heldButton_) {
            // Everything after a held button change waits behind it, so the order stays.
            const Clock::time_point now = Clock::now();
            if (now >= heldUntil_) {
                event = *heldButton_;
                heldButton_.reset();
                if (std::optional<InputEvent> input = handle(event)) return input;
                continue;
            }
            serviceTimers(now);
            if (now >= deadline) return std::nullopt;
            SDL_Delay(static_cast<Uint32>(MillisecondsUntil(std::min(heldUntil_, deadline), now)));
            continue;
        }
        // What is queued already is taken without waiting, even after the deadline. Only a
        // call that may not wait asks the display for news here, and not when a wait has
        // just asked: polling loops call so often that each ask counts.
        if (timeout.count() <= 0 && Clock::now() - lastAsked_ >= kAskAgainAfter) {
            SDL_PumpEvents();
            lastAsked_ = Clock::now();
        }
        while (!heldButton_ && pendingKeys_.empty() &&
               SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
            if (std::optional<InputEvent> input = handle(event)) return input;
            if (std::exchange(woken_, false)) return std::nullopt;
        }
        if (heldButton_ || !pendingKeys_.empty()) continue;
        const Clock::time_point now = Clock::now();
        serviceTimers(now);
        if (now >= deadline) return std::nullopt;
        Clock::time_point wake = deadline;
        if (cursorWanted()) wake = std::min(wake, nextBlink_);
        if (restoreTitleAt_) wake = std::min(wake, *restoreTitleAt_);
        const int gotOne = SDL_WaitEventTimeout(&event, std::max(1, MillisecondsUntil(wake, now)));
        lastAsked_ = Clock::now();
        if (gotOne != 0) {
            if (std::optional<InputEvent> input = handle(event)) return input;
            if (std::exchange(woken_, false)) return std::nullopt;
        }
    }
}

void SdlWindowBackend::programEnded(const VideoMemory& video, int /*exitCode*/, bool runError) {
    if (!runError) return;
    present(video);
    // Keys typed before the error must not close the window before the report is read.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
    pendingKeys_.clear();
    SDL_SetWindowTitle(window_, "starchart (press a key to close)");
    restoreTitleAt_.reset();
    SDL_Event event;
    while (SDL_WaitEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT: return;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) return;
                show();
                break;
            case SDL_MOUSEBUTTONDOWN: return;
            case SDL_KEYDOWN: {
                const KeyTranslation t = TranslateKeyPress(event.key.keysym.scancode, event.key.keysym.sym,
                                                           event.key.keysym.mod);
                if (t.action == KeyAction::ToggleFullScreen) {
                    toggleFullScreen();
                } else if (t.action == KeyAction::SaveScreenshot) {
                    saveScreenshot(".");
                } else if (event.key.repeat == 0 && !IsModifierKey(event.key.keysym.scancode)) {
                    return;
                }
                break;
            }
            default: break;
        }
    }
}

void SdlWindowBackend::wake() {
    if (wakeEvent_ == static_cast<Uint32>(-1)) return;
    SDL_Event event{};
    event.type = wakeEvent_;
    SDL_PushEvent(&event);  // SDL takes events from any thread
}

std::optional<InputEvent> SdlWindowBackend::handle(const SDL_Event& event) {
    if (event.type == wakeEvent_) {
        woken_ = true;
        return std::nullopt;
    }
    switch (event.type) {
        case SDL_QUIT: return CloseEvent{};
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) return CloseEvent{};
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                show();
            }
            return std::nullopt;
        case SDL_RENDER_DEVICE_RESET:
            dropTextures();
            show();
            return std::nullopt;
        case SDL_RENDER_TARGETS_RESET:
            prescaledReady_ = false;  // what was drawn into the enlargement is lost
            show();
            return std::nullopt;
        case SDL_KEYDOWN: return handleKeyPress(event.key);
        case SDL_KEYUP: swallowText_ = false; return std::nullopt;
        case SDL_TEXTINPUT: {
            if (swallowText_) return std::nullopt;
            for (const char c : TextToCodePage437(event.text.text)) {
                pendingKeys_.push_back(KeyEvent{static_cast<std::uint8_t>(c), 0});
            }
            return std::nullopt;
        }
        case SDL_MOUSEMOTION: {
            // Only the latest of a run of movements matters.
            SDL_Event next;
            int x = event.motion.x, y = event.motion.y;
            while (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
                   next.type == SDL_MOUSEMOTION) {
                SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION);
                x = next.motion.x;
                y = next.motion.y;
            }
            return handleMouse(x, y);
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            std::uint8_t bit = 0;
            if (event.button.button == SDL_BUTTON_LEFT) bit = 1;
            if (event.button.button == SDL_BUTTON_RIGHT) bit = 2;
            if (event.button.button == SDL_BUTTON_MIDDLE) bit = 4;
            const std::uint8_t buttons = event.type == SDL_MOUSEBUTTONDOWN
                                             ? static_cast<std::uint8_t>(mouse_.buttons | bit)
                                             : static_cast<std::uint8_t>(mouse_.buttons & ~bit);
            if (buttons != mouse_.buttons) {
                // The program sees the buttons only when it reads the mouse, every few
                // milliseconds: a tap on a touchpad could come and go between two reads.
                // So each state of the buttons lasts long enough to be read.
                const Clock::time_point now = Clock::now();
                if (now - lastButtonChange_ < kShortestButtonState) {
                    heldButton_ = event;
                    heldUntil_ = lastButtonChange_ + kShortestButtonState;
                    return std::nullopt;
                }
                lastButtonChange_ = now;
            }
            const MouseEvent before = mouse_;
            mouse_.buttons = buttons;
            handleMouse(event.button.x, event.button.y);
            if (mouse_ != before) return mouse_;
            return std::nullopt;
        }
        case SDL_MOUSEWHEEL: {
            // Whole notches only: a touchpad's fractions add up in SDL to a notch at a time.
            const int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            if (notches == 0) return std::nullopt;
            return WheelEvent{notches};
        }
        default: return std::nullopt;
    }
}

std::optional<InputEvent> SdlWindowBackend::handleKeyPress(const SDL_KeyboardEvent& key) {
    const KeyTranslation t = TranslateKeyPress(key.keysym.scancode, key.keysym.sym, key.keysym.mod);
    swallowText_ = t.swallowsText;
    switch (t.action) {
        case KeyAction::Deliver: return t.key;
        case KeyAction::Break: return BreakEvent{};
        case KeyAction::ToggleFullScreen:
            if (key.repeat == 0) toggleFullScreen();
            return std::nullopt;
        case KeyAction::SaveScreenshot:
            if (key.repeat == 0) saveScreenshot(".");
            return std::nullopt;
        case KeyAction::Ignore: return std::nullopt;
    }
    return std::nullopt;
}

std::optional<InputEvent> SdlWindowBackend::handleMouse(int x, int y) {
    const DriverPosition position = MapPointerToDriverUnits(x, y, screenAreaInWindow());
    if (position.horizontal == mouse_.horizontal && position.vertical == mouse_.vertical) return std::nullopt;
    mouse_.horizontal = position.horizontal;
    mouse_.vertical = position.vertical;
    return mouse_;
}

PixelRect SdlWindowBackend::screenAreaInWindow() const {
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return FitScreenArea(width, height);
}

bool SdlWindowBackend::fullScreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void SdlWindowBackend::toggleFullScreen() {
    SDL_SetWindowFullscreen(window_, fullScreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    show();
}

std::optional<std::filesystem::path> SdlWindowBackend::saveScreenshot(const std::filesystem::path& directory) {
    IndexedPicture screen;
    DrawScreen(shown_, screen);
    std::string whyNot;
    std::optional<std::filesystem::path> file = SaveScreenshotPng(screen, directory, whyNot, shown_.nightVision);
    if (!file) {
        std::cerr << "starchart: the screenshot was not saved: " << whyNot << '\n';
        SDL_SetWindowTitle(window_, "starchart (screenshot not saved)");
    } else {
        std::cerr << "starchart: screenshot saved as " << file->string() << '\n';
        SDL_SetWindowTitle(window_, ("starchart (saved " + file->filename().string() + ")").c_str());
    }
    restoreTitleAt_ = Clock::now() + kTitleNoticeTime;
    announced_.clear();
    return file;
}

void SdlWindowBackend::announce(std::string_view line) {
    // Lines told together stand side by side, the first one first.
    const bool showing = restoreTitleAt_.has_value() && !announced_.empty();
    announced_ = (showing ? announced_ + "  \u00b7  " : std::string("starchart: ")) + std::string(line);
    SDL_SetWindowTitle(window_, announced_.c_str());
    restoreTitleAt_ = Clock::now() + kAnnouncementTime;
}

void SdlWindowBackend::serviceTimers(Clock::time_point now) {
    if (restoreTitleAt_ && now >= *restoreTitleAt_) {
        SDL_SetWindowTitle(window_, kTitle);
        restoreTitleAt_.reset();
        announced_.clear();
    }
    if (cursorWanted() && now >= nextBlink_) {
        const bool wasOn = cursorOn_;
        if (now >= blinkingEnds_) {
            cursorOn_ = true;
            nextBlink_ = Clock::time_point::max();
        } else {
            cursorOn_ = !cursorOn_;
            nextBlink_ = now + kCursorBlink;
        }
        if (cursorOn_ != wasOn) show();
    }
}

void SdlWindowBackend::render() {
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    const PixelRect area = FitScreenArea(outputWidth, outputHeight);
    SDL_Texture* picture = preparePicture(area);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (picture != nullptr) {
        const SDL_Rect destination{area.x, area.y, area.width, area.height};
        SDL_RenderCopy(renderer_, picture, nullptr, &destination);
    }
    if (cursorWanted() && cursorOn_) {
        const PixelRect cursor = CursorArea(shown_.cursorColumn, shown_.cursorRow, area);
        const std::uint32_t colour = PaletteColour(shown_.cell(shown_.cursorColumn, shown_.cursorRow).attribute & 0x0F,
                                                   shown_.nightVision);
        SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(colour >> 16), static_cast<Uint8>(colour >> 8),
                               static_cast<Uint8>(colour), 255);
        const SDL_Rect rect{cursor.x, cursor.y, cursor.width, cursor.height};
        SDL_RenderFillRect(renderer_, &rect);
    }
}

SDL_Texture* SdlWindowBackend::preparePicture(const PixelRect& area) {
    if (pictureStale_ || source_ == nullptr) {
        DrawScreen(shown_, picture_);
        colours_.resize(picture_.indices.size());
        std::transform(picture_.indices.begin(), picture_.indices.end(), colours_.begin(),
                       [night = shown_.nightVision](std::uint8_t index) { return PaletteColour(index, night); });
        if (sourceTexture(picture_.width, picture_.height) == nullptr) return nullptr;
        SDL_UpdateTexture(source_, nullptr, colours_.data(), picture_.width * 4);
        prescaledReady_ = false;
        pictureStale_ = false;
    }
    if (!renderTargets_) return source_;
    // Enlarged by whole factors without smoothing, then smoothed to the window: the pixels
    // keep sharp edges at any size. The enlargement is drawn again only when the screen or
    // the factors change, so a blinking cursor costs one copy to the window.
    const int fx = SharpPrescaleFactor(picture_.width, area.width, maxTextureSize_);
    const int fy = SharpPrescaleFactor(picture_.height, area.height, maxTextureSize_);
    SDL_Texture* prescaled = prescaledTexture(picture_.width * fx, picture_.height * fy);
    if (prescaled == nullptr) return source_;
    if (!prescaledReady_) {
        if (SDL_SetRenderTarget(renderer_, prescaled) != 0) return source_;
        SDL_RenderCopy(renderer_, source_, nullptr, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
        prescaledReady_ = true;
    }
    return prescaled;
}

void SdlWindowBackend::show() {
    render();
    SDL_RenderPresent(renderer_);
}

ScreenImage SdlWindowBackend::readRenderedPixels() {
    render();
    ScreenImage image;
    SDL_GetRendererOutputSize(renderer_, &image.width, &image.height);
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, image.pixels.data(), image.width * 4) != 0) {
        image.pixels.assign(image.pixels.size(), 0);
    }
    SDL_RenderPresent(renderer_);
    return image;
}

SDL_Texture* SdlWindowBackend::sourceTexture(int width, int height) {
    int w = 0, h = 0;
    if (source_ != nullptr && (SDL_QueryTexture(source_, nullptr, nullptr, &w, &h) != 0 || w != width || h != height)) {
        SDL_DestroyTexture(source_);
        source_ = nullptr;
    }
    if (source_ == nullptr) {
        source_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (source_ != nullptr) SDL_SetTextureScaleMode(source_, SDL_ScaleModeNearest);
    }
    return source_;
}

SDL_Texture* SdlWindowBackend::prescaledTexture(int width, int height) {
    int w = 0, h = 0;
    if (prescaled_ != nullptr &&
        (SDL_QueryTexture(prescaled_, nullptr, nullptr, &w, &h) != 0 || w != width || h != height)) {
        SDL_DestroyTexture(prescaled_);
        prescaled_ = nullptr;
    }
    if (prescaled_ == nullptr) {
        prescaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        if (prescaled_ != nullptr) SDL_SetTextureScaleMode(prescaled_, SDL_ScaleModeLinear);
        prescaledReady_ = false;
    }
    return prescaled_;
}

void SdlWindowBackend::dropTextures() {
    if (source_ != nullptr) SDL_DestroyTexture(source_);
    if (prescaled_ != nullptr) SDL_DestroyTexture(prescaled_);
    source_ = nullptr;
    prescaled_ = nullptr;
    pictureStale_ = true;
    prescaledReady_ = false;
}

std::unique_ptr<Backend> OpenSdlBackend(std::string& whyNot) { return SdlWindowBackend::Open(whyNot); }

}  // namespace starchart

#if defined(__SANITIZE_ADDRESS__)
#define STARCHART_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STARCHART_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef STARCHART_ADDRESS_SANITIZER
// SDL speaks to the session's D-Bus (the screen saver, input methods) through libdbus, which
// keeps what its shared connection allocated until the process ends, by design. LeakSanitizer
// would report that for every window; the allocations made inside that library alone are
// exempt, so a leak of the program's own is still found.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif
