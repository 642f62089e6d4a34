#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "machine/console.h"
#include "machine/graphics.h"
#include "machine/keyboard.h"
#include "machine/mouse.h"
#include "machine/program_end.h"
#include "sdl_window_fixture.h"

namespace starchart::testing {
namespace {

using std::chrono::milliseconds;

class SdlWindow : public ::testing::Test {
protected:
    void SetUp() override {
        window = OpenOffscreenWindow(1280, 960);
        ASSERT_TRUE(window);
        machine = std::make_unique<Machine>(window.get());
        // The tests read in loops that a busy machine may stretch past the time after which
        // an idle program is put to sleep until the next event, which would never come.
        machine->idleAfter = std::chrono::hours(24);
        SetTextMode(*machine);
    }

    // Takes in every event queued, as the program's reads do.
    void TakeInput() {
        while (machine->pumpInput(milliseconds(0))) {
        }
    }

    std::unique_ptr<SdlWindowBackend> window;
    std::unique_ptr<Machine> machine;
};

TEST_F(SdlWindow, TheTitleNamesTheExtraKeysAndShowsWhatTheOptionsChose) {
    const std::string keys = window->title();
    for (const char* named :
         {"F5\u2013F8 overlays", "F10 deep sky", "Alt+G grid", "F11 full screen", "Shift+F11 night", "F12 picture"}) {
        EXPECT_NE(keys.find(named), std::string::npos) << keys;
    }
    window->announce("using Europe/Paris, 48.87 N 2.33 E; --place to choose");
    window->announce("Tonight at Paris: 18:58 CET");
    const std::string told = window->title();
    EXPECT_NE(told.find("using Europe/Paris"), std::string::npos) << told;
    EXPECT_GT(told.find("Tonight at Paris"), told.find("using Europe/Paris")) << "in the order told";
}

TEST_F(SdlWindow, ShowsTextInItsColoursAtTheCells) {
    SetTextColours(*machine, 6, 0);
    MoveCursor(*machine, 39, 2);
    WriteText(*machine, "MENU");
    SetTextColours(*machine, 0, 6);
    MoveCursor(*machine, 1, 4);
    WriteText(*machine, "latitude");
    machine->present();

    const ScreenImage shown = window->readRenderedPixels();
    ASSERT_EQ(shown.width, 1280);
    ASSERT_EQ(shown.height, 960);
    // Brown letters on black: mostly black, with brown strokes drawn unblended.
    for (int column = 39; column <= 42; ++column) {
        const auto colours = CellColoursShown(shown, column, 2);
        EXPECT_EQ(MostCommon(colours), kBlack) << column;
        EXPECT_GT(colours.count(kBrown), 0u) << column;
    }
    // The highlight: black letters on brown.
    const auto highlighted = CellColoursShown(shown, 1, 4);
    EXPECT_EQ(MostCommon(highlighted), kBrown);
    EXPECT_GT(highlighted.count(kBlack), 0u);
    // An empty cell is black through and through.
    const auto empty = CellColoursShown(shown, 60, 20);
    EXPECT_EQ(empty.size(), 1u);
    EXPECT_EQ(MostCommon(empty), kBlack);
}

TEST_F(SdlWindow, ShowsTheCursorWhileALineIsTyped) {
    SetTextColours(*machine, 6, 0);
    ClearTextScreen(*machine);
    MoveCursor(*machine, 20, 10);
    machine->video.awaitingTypedInput = true;
    machine->touch();
    machine->present();
    // The cursor's two scan lines sit at the bottom of the cell.
    const ScreenImage shown = window->readRenderedPixels();
    const auto underline = ColoursShown(shown, 640, 400, 19 * 8 + 1, 9 * 16 + 13, 19 * 8 + 7, 9 * 16 + 15);
    EXPECT_GT(underline.count(kBrown), 0u);
    machine->video.awaitingTypedInput = false;
    machine->touch();
    machine->present();
    EXPECT_EQ(ColoursShown(window->readRenderedPixels(), 640, 400, 19 * 8, 9 * 16, 20 * 8, 10 * 16).count(kBrown), 0u);
}

TEST_F(SdlWindow, KeysArriveInDosFormAndTextInCodePage437) {
    PushKey(*window, SDL_SCANCODE_UP, SDLK_UP);
    PushText(*window, "4\xC3\xA9");
    PushKey(*window, SDL_SCANCODE_KP_2, SDLK_KP_2);  // keypad down, Num Lock off
    PushKey(*window, SDL_SCANCODE_RETURN, SDLK_RETURN);
    PushKey(*window, SDL_SCANCODE_D, SDLK_d, KMOD_LCTRL);
    EXPECT_EQ(ReadKeystroke(*machine), 0);
    EXPECT_EQ(ReadKeystroke(*machine), 0x48);
    EXPECT_EQ(ReadKeystroke(*machine), '4');
    EXPECT_EQ(ReadKeystroke(*machine), 0x82);
    EXPECT_EQ(ReadKeystroke(*machine), 0);
    EXPECT_EQ(ReadKeystroke(*machine), 0x50);
    EXPECT_EQ(ReadKeystroke(*machine), 0x0D);
    EXPECT_EQ(ReadKeystroke(*machine), 0x04);
    EXPECT_FALSE(IsKeyWaiting(*machine));
}

TEST_F(SdlWindow, AltLetterGivesItsScanCodeAndNotTheLetter) {
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.windowID = window->windowId();
    down.key.keysym = {SDL_SCANCODE_C, SDLK_c, KMOD_LALT, 0};
    SDL_PushEvent(&down);
    PushText(*window, "c");  // what some desktops send along with Alt+C
    SDL_Event up = down;
    up.type = SDL_KEYUP;
    SDL_PushEvent(&up);
    PushText(*window, "x");
    EXPECT_EQ(ReadKeystroke(*machine), 0);
    EXPECT_EQ(ReadKeystroke(*machine), 0x2E);
    EXPECT_EQ(ReadKeystroke(*machine), 'x');
}

TEST_F(SdlWindow, HotKeysNeverReachTheProgram) {
    ScratchDirectory directory;
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(directory.path());
    SetTextColours(*machine, 6, 0);
    WriteText(*machine, "MENU");
    PushKey(*window, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
    TakeInput();
    EXPECT_TRUE(window->fullScreen());
    PushKey(*window, SDL_SCANCODE_F12, SDLK_F12);
    PushKey(*window, SDL_SCANCODE_F11, SDLK_F11);
    ::testing::internal::CaptureStderr();
    TakeInput();
    const std::string said = ::testing::internal::GetCapturedStderr();
    std::filesystem::current_path(before);

    EXPECT_FALSE(IsKeyWaiting(*machine));
    EXPECT_FALSE(window->fullScreen());
    int screenshots = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
        EXPECT_EQ(entry.path().extension(), ".png");
        EXPECT_EQ(entry.path().filename().string().rfind("starchart-", 0), 0u);
        ++screenshots;
    }
    EXPECT_EQ(screenshots, 1);
    EXPECT_NE(said.find("screenshot saved"), std::string::npos);
    // Nothing was written on the program's screen.
    EXPECT_EQ(machine->video.cell(1, 2).character, ' ');
    EXPECT_EQ(machine->video.cursorColumn, 5);
}

// A current directory removed under the running program: F12 tells why no screenshot was
// saved and the program goes on.
TEST_F(SdlWindow, AScreenshotInARemovedDirectoryIsRefusedWithAReason) {
    const auto before = std::filesystem::current_path();
    std::string said;
    {
        ScratchDirectory directory;
        const std::filesystem::path gone = directory.path() / "gone";
        std::filesystem::create_directory(gone);
        std::filesystem::current_path(gone);
        std::filesystem::remove(gone);
        PushKey(*window, SDL_SCANCODE_F12, SDLK_F12);
        PushKey(*window, SDL_SCANCODE_A, SDLK_a);
        PushText(*window, "a");
        ::testing::internal::CaptureStderr();
        EXPECT_NO_THROW(TakeInput());
        said = ::testing::internal::GetCapturedStderr();
        std::filesystem::current_path(before);
    }
    EXPECT_NE(said.find("the screenshot was not saved"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    ASSERT_TRUE(IsKeyWaiting(*machine)) << "the key after F12 still arrives";
    EXPECT_EQ(ReadKeystroke(*machine), 'a');
}

TEST_F(SdlWindow, CtrlCAndCtrlBreakSetTheBreakFlag) {
    for (const SDL_Scancode key : {SDL_SCANCODE_C, SDL_SCANCODE_PAUSE}) {
        machine->breakRequested = false;
        PushKey(*window, key, key == SDL_SCANCODE_C ? SDLK_c : SDLK_PAUSE, KMOD_LCTRL);
        TakeInput();
        EXPECT_TRUE(machine->breakRequested);
        EXPECT_TRUE(machine->keyBuffer.empty());
    }
    try {
        ReadKeystroke(*machine);
        FAIL() << "the break did not end the program";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.exitCode(), 255);
    }
    EXPECT_EQ(machine->video.cell(1, 1).character, '^');
    EXPECT_EQ(machine->video.cell(2, 1).character, 'C');
}

TEST_F(SdlWindow, ClosingTheWindowEndsTheProgramWith255) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    try {
        ReadKeystroke(*machine);
        FAIL() << "closing did not end the program";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.kind(), ProgramEnd::Kind::Closed);
        EXPECT_EQ(end.exitCode(), 255);
    }
}

TEST_F(SdlWindow, MouseButtonsAreBitsZeroToTwo) {
    ASSERT_EQ(ResetMouse(*machine), 0xFF);
    const SDL_Point centre = WindowPointOfPixel(*window, 160, 100);
    const struct {
        std::uint8_t button;
        bool down;
        std::uint16_t buttons;
    } steps[] = {
        {SDL_BUTTON_LEFT, true, 1},  {SDL_BUTTON_RIGHT, true, 3},  {SDL_BUTTON_MIDDLE, true, 7},
        {SDL_BUTTON_LEFT, false, 6}, {SDL_BUTTON_RIGHT, false, 4}, {SDL_BUTTON_MIDDLE, false, 0},
    };
    for (const auto& step : steps) PushButton(*window, step.button, step.down, centre.x, centre.y);
    // Pushed all at once, every state still shows in turn to a program that polls.
    MouseStatus status{};
    for (const auto& step : steps) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        do {
            status = ReadMouseStatus(*machine);
        } while (status.buttons != step.buttons && std::chrono::steady_clock::now() < giveUp);
        EXPECT_EQ(status.buttons, step.buttons);
        EXPECT_EQ(status.horizontal / 4, 160);
        EXPECT_EQ(status.vertical, 100);
    }
}

TEST_F(SdlWindow, AQuickTapLastsAcrossSeveralMouseReads) {
    const SDL_Point centre = WindowPointOfPixel(*window, 160, 100);
    PushButton(*window, SDL_BUTTON_LEFT, true, centre.x, centre.y);
    PushButton(*window, SDL_BUTTON_LEFT, false, centre.x, centre.y);
    // Between the reads the program also looks for keys, which takes in input too.
    int pressedReads = 0;
    for (int read = 0; read < 100; ++read) {
        if (ReadMouseStatus(*machine).buttons == 1) ++pressedReads;
        IsKeyWaiting(*machine);
    }
    EXPECT_GE(pressedReads, 2);
    EXPECT_EQ(ReadMouseStatus(*machine).buttons, 0);
}

TEST_F(SdlWindow, MousePositionIsInDriverUnitsWithTheBarsClamped) {
    SDL_SetWindowSize(window->window(), 1600, 900);  // a 1200x900 screen between two 200-wide bars
    TakeInput();
    ASSERT_EQ(window->screenAreaInWindow(), (PixelRect{200, 0, 1200, 900}));
    const struct {
        int x, y;
        std::int16_t horizontal, vertical;
    } points[] = {
        {200, 0, 0, 0},    {1399, 899, 1279, 199}, {1399, 0, 1279, 0},   {200, 899, 0, 199},
        {50, 450, 0, 100}, {1550, 450, 1279, 100}, {800, 450, 640, 100},
    };
    for (const auto& p : points) {
        PushMotion(*window, p.x, p.y);
        TakeInput();
        const MouseStatus status = ReadMouseStatus(*machine);
        EXPECT_EQ(status.horizontal, p.horizontal) << p.x << "," << p.y;
        EXPECT_EQ(status.vertical, p.vertical) << p.x << "," << p.y;
    }
}

TEST_F(SdlWindow, ChartFillsAFourByThreeAreaWhateverTheWindow) {
    SetGraphicsMode(*machine);
    for (int x = 0; x < 320; ++x) {
        PutPixel(*machine, static_cast<std::int16_t>(x), 0, 2);
        PutPixel(*machine, static_cast<std::int16_t>(x), 199, 2);
    }
    for (int y = 0; y < 200; ++y) {
        PutPixel(*machine, 0, static_cast<std::int16_t>(y), 2);
        PutPixel(*machine, 319, static_cast<std::int16_t>(y), 2);
    }
    machine->present();
    for (const auto& [width, height] : {std::pair{1280, 960}, {1600, 900}, {700, 1000}, {1001, 641}}) {
        SDL_SetWindowSize(window->window(), width, height);
        TakeInput();
        const ScreenImage shown = window->readRenderedPixels();
        // The frame's outer edge is where the picture starts: everything outside is black.
        int left = shown.width, right = -1, top = shown.height, bottom = -1;
        for (int y = 0; y < shown.height; ++y) {
            for (int x = 0; x < shown.width; ++x) {
                if (shown.at(x, y) == kBlack) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        const PixelRect area = FitScreenArea(shown.width, shown.height);
        EXPECT_EQ(left, area.x) << width << "x" << height;
        EXPECT_EQ(top, area.y) << width << "x" << height;
        EXPECT_EQ(right, area.x + area.width - 1) << width << "x" << height;
        EXPECT_EQ(bottom, area.y + area.height - 1) << width << "x" << height;
        EXPECT_NEAR((right - left + 1) * 3.0 / ((bottom - top + 1) * 4.0), 1.0, 0.005) << width << "x" << height;
        // A pixel of the frame is 1.2 times as tall as wide: the top edge is thicker than
        // the left one.
        int leftEdge = 0, topEdge = 0;
        while (shown.at(left + leftEdge, top + area.height / 2) != kBlack) ++leftEdge;
        while (shown.at(left + area.width / 2, top + topEdge) != kBlack) ++topEdge;
        EXPECT_NEAR(topEdge / static_cast<double>(leftEdge), 1.2, 0.5) << width << "x" << height;
    }
}

TEST_F(SdlWindow, ARunErrorKeepsTheWindowUntilAKey) {
    PushKey(*window, SDL_SCANCODE_A, SDLK_a);  // typed before the error: must not close it
    // The user presses a key every 300 ms until the window has closed: on a busy machine the
    // first may come before the window has put aside the keys typed before the error.
    std::atomic<bool> closed = false;
    std::thread user([this, &closed] {
        while (!closed) {
            std::this_thread::sleep_for(milliseconds(300));
            if (!closed) PushKey(*window, SDL_SCANCODE_SPACE, SDLK_SPACE);
        }
    });
    const auto start = std::chrono::steady_clock::now();
    window->programEnded(machine->video, 2, true);
    const auto waited = std::chrono::steady_clock::now() - start;
    closed = true;
    user.join();
    EXPECT_GE(waited, milliseconds(250));
}

// Were the window waiting for a key it would wait for this one, which comes only long
// after; however busy the machine, closing at once comes well before.
TEST_F(SdlWindow, OtherEndingsCloseAtOnce) {
    std::mutex lock;
    std::condition_variable closed;
    bool ended = false;
    bool keyNeeded = false;
    std::thread user([&] {
        std::unique_lock held(lock);
        if (!closed.wait_for(held, std::chrono::seconds(30), [&] { return ended; })) {
            keyNeeded = true;
            PushKey(*window, SDL_SCANCODE_SPACE, SDLK_SPACE);
        }
    });
    window->programEnded(machine->video, 0, false);
    {
        const std::lock_guard held(lock);
        ended = true;
    }
    closed.notify_one();
    user.join();
    EXPECT_FALSE(keyNeeded) << "the window waited for a key";
}

TEST(SdlWindowWithoutDisplay, OpensNothingAndSaysWhy) {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    std::string whyNot;
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    EXPECT_EQ(SdlWindowBackend::Open(whyNot), nullptr);
    EXPECT_NE(whyNot.find("no display"), std::string::npos) << whyNot;

    // Left to itself SDL would draw into memory where nobody sees it; a machine with a
    // graphics device of its own could still show the window on its console.
    ::unsetenv("SDL_VIDEODRIVER");
    if (std::filesystem::exists("/dev/dri")) GTEST_SKIP() << "this machine has a console display";
    whyNot.clear();
    EXPECT_EQ(SdlWindowBackend::Open(whyNot), nullptr);
    EXPECT_NE(whyNot.find("no display"), std::string::npos) << whyNot;
}

}  // namespace
}  // namespace starchart::testing
