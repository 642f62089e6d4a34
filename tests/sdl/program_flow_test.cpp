// The whole program in the real window: a scripted user pushes SDL events as the screens
// appear and checks what the window draws.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/program.h"
#include "sdl_window_fixture.h"

namespace starchart::testing {
namespace {

// Plays two whole sessions in an offscreen window, one from the menu with the mouse and one
// straight from the chart with the keys. RunProgram shows its screens to a ScriptedUser, which
// pushes a step's events once that step's condition holds. Conditions read the program's
// VideoMemory, while colour checks read the window's pixels, so a screen must be right in both.
// CrossAt asks that the nine pixels across and the nine down through (x, y) all have colour 2; the
// point must lie at least 4 pixels inside the page, or the arms would leave it.
bool CrossAt(const VideoMemory& video, int x, int y) {
    if (video.mode != VideoMode::Graphics) return false;
    for (int d = -4; d <= 4; ++d) {
        if (video.page[y * kScreenWidth + x + d] != 2 || video.page[(y + d) * kScreenWidth + x] != 2) return false;
    }
    return true;
}

// The colours the window shows over the 9x9 square of screen pixels around (x, y).
std::map<std::uint32_t, int> ColoursAround(SdlWindowBackend& window, int x, int y) {
    // The end bounds are exclusive, so x + 5 takes in the column x + 4. Around (160, 100) in a
    // 1280x960 window this covers window columns 624 to 659 and rows 460 to 503.
    return ColoursShown(window.readRenderedPixels(), 320, 200, x - 4, y - 4, x + 5, y + 5);
}

TEST(ProgramInTheWindow, MenuFieldChartCrosshairsNameAndQuit) {
    ScratchDirectory directory;
    for (const char* file : {"STARS.DAT", "SETUP"}) {
        std::filesystem::copy_file(std::filesystem::path(STARCHART_FIXTURES) / "app" / file, directory.path() / file);
    }
    std::unique_ptr<SdlWindowBackend> window = OpenOffscreenWindow(1280, 960);
    ASSERT_TRUE(window);
    SdlWindowBackend& w = *window;
    // The page as first drawn, before any crosshairs; a later step compares with it to show that
    // they left no trace.
    GraphicsPage chart{};

    // The last place clicked, shared by click and release so that the button comes up where it
    // went down.
    SDL_Point pointer{};
    const auto click = [&w, &pointer](int x, int y) {
        pointer = WindowPointOfPixel(w, x, y);
        PushMotion(w, pointer.x, pointer.y);
        PushButton(w, SDL_BUTTON_LEFT, true, pointer.x, pointer.y);
    };
    // Releasing is a step of its own because events pushed together with the press would leave no
    // time between them. Its condition is always true, so only the step's delay holds it back.
    const auto release = [&w, &pointer](const VideoMemory&) {
        PushButton(w, SDL_BUTTON_LEFT, false, pointer.x, pointer.y);
    };
    // The program polls the mouse every few milliseconds: a button held this long is seen.
    const milliseconds held(100);

    std::vector<Step> steps = {
        {"the menu",
         [](const VideoMemory& v) {
             // Cells count from 1 and the string from 0, so offset 38 is column 39. Attribute 0x60
             // is background 6 with foreground 0, the highlight on the first entry; waiting for it
             // as well means that entry has been drawn before its colours are checked.
             return v.mode == VideoMode::Text && RowText(v, 2).substr(38, 4) == "MENU" &&
                    v.cell(1, 4).attribute == 0x60;
         },
         [&w](const VideoMemory&) {
             const ScreenImage shown = w.readRenderedPixels();
             for (int column = 39; column <= 42; ++column) {
                 const auto colours = CellColoursShown(shown, column, 2);
                 EXPECT_EQ(MostCommon(colours), kBlack);
                 EXPECT_GT(colours.count(kBrown), 0u);
             }
             const auto highlight = CellColoursShown(shown, 1, 4);  // "latitude", black on brown
             EXPECT_EQ(MostCommon(highlight), kBrown);
             EXPECT_GT(highlight.count(kBlack), 0u);
             EXPECT_EQ(MostCommon(CellColoursShown(shown, 10, 4)), kBlack);  // " = " part: normal colours
             PushKey(w, SDL_SCANCODE_RETURN, SDLK_RETURN);
         }},
        {"the latitude prompt",
         [](const VideoMemory& v) { return StartsWith(RowText(v, 4), "latitude (NN.N) = ") && v.awaitingTypedInput; },
         [&w](const VideoMemory&) { PushText(w, "89.9"); }},
        {"the typed latitude with the cursor after it",
         [](const VideoMemory& v) {
             // The prompt "latitude (NN.N) = " takes 18 columns, so the four typed characters fill
             // columns 19 to 22 and the cursor stands in 23.
             return StartsWith(RowText(v, 4), "latitude (NN.N) = 89.9") && v.cursorColumn == 23;
         },
         [&w](const VideoMemory&) {
             // The cursor blinks: it shows as soon as the cursor moves.
             const ScreenImage shown = w.readRenderedPixels();
             EXPECT_GT(ColoursShown(shown, 640, 400, 22 * 8 + 1, 3 * 16 + 13, 22 * 8 + 7, 3 * 16 + 15).count(kBrown),
                       0u);
             EXPECT_EQ(MostCommon(CellColoursShown(shown, 19, 4)), kBrown);  // the echo, black on brown
             PushKey(w, SDL_SCANCODE_RETURN, SDLK_RETURN);
         }},
        {"the menu with the new latitude",
         [](const VideoMemory& v) { return StartsWith(RowText(v, 4), "latitude = 89.9") && !v.awaitingTypedInput; },
         [&w](const VideoMemory&) {
             // The highlight is on row 4 and "plot stars" on row 14, ten rows below.
             for (int i = 0; i < 10; ++i) PushKey(w, SDL_SCANCODE_DOWN, SDLK_DOWN);
             PushKey(w, SDL_SCANCODE_RETURN, SDLK_RETURN);  // "plot stars"
         }},
        {"the chart",
         [](const VideoMemory& v) { return v.mode == VideoMode::Graphics && v.page[199 * kScreenWidth] == 2; },
         [&](const VideoMemory& v) {
             chart = v.page;
             const ScreenImage shown = w.readRenderedPixels();
             EXPECT_GT(ColoursShown(shown, 320, 200, 100, 0, 110, 1).count(kGreen), 0u);  // the frame
             // The first click only brings up the crosshairs at that point; a second one, once
             // they are shown, selects a star.
             click(160, 100);
         }},
        {"releasing the click", [](const VideoMemory&) { return true; }, release, held},
        {"the cross at the centre", [](const VideoMemory& v) { return CrossAt(v, 160, 100); },
         [&](const VideoMemory&) {
             EXPECT_GT(ColoursAround(w, 160, 100)[kGreen], 0);
             // Moved with no button down: the crosshairs follow the pointer alone.
             const SDL_Point at = WindowPointOfPixel(w, 200, 60);
             PushMotion(w, at.x, at.y);
         }},
        {"the cross following the mouse",
         [](const VideoMemory& v) { return CrossAt(v, 200, 60) && !CrossAt(v, 160, 100); },
         [&](const VideoMemory&) {
             EXPECT_GT(ColoursAround(w, 200, 60)[kGreen], 0);
             // The old place must have been restored in the window too, not only in the program's
             // page.
             EXPECT_EQ(ColoursAround(w, 160, 100).count(kGreen), 0u);
             click(160, 100);
         }},
        {"releasing the selecting click", [](const VideoMemory&) { return true; }, release, held},
        {"the name screen",
         [](const VideoMemory& v) {
             // The sentence may begin on any of the first three rows.
             for (int row = 1; row <= 3; ++row) {
                 if (v.mode == VideoMode::Text && StartsWith(RowText(v, row), "The selected star is ")) return true;
             }
             return false;
         },
         [&](const VideoMemory&) {
             const ScreenImage shown = w.readRenderedPixels();
             // The counts of the two cells are added, so brown in either one is enough.
             EXPECT_GT(CellColoursShown(shown, 1, 1).count(kBrown) + CellColoursShown(shown, 1, 3).count(kBrown), 0u);
             // A click anywhere returns to the chart. This step also waits out the delay, so that
             // the program can see the button up after the selecting click before it goes down
             // again.
             click(10, 10);
         },
         held},
        {"releasing the returning click", [](const VideoMemory&) { return true; }, release, held},
        {"the chart again, as it was",
         [&chart](const VideoMemory& v) { return v.mode == VideoMode::Graphics && v.page == chart; },
         [&w](const VideoMemory&) { PushText(w, "M"); }},
        {"the menu on plot stars",
         [](const VideoMemory& v) { return v.mode == VideoMode::Text && v.cell(1, 14).attribute == 0x60; },
         [&w](const VideoMemory&) {
             // The menu comes back with row 14 highlighted, so one Down reaches "quit".
             PushKey(w, SDL_SCANCODE_DOWN, SDLK_DOWN);
             PushKey(w, SDL_SCANCODE_RETURN, SDLK_RETURN);  // "quit"
         }},
    };
    const std::size_t stepCount = steps.size();
    ScriptedUser user(w, std::move(steps));
    const int exitCode = RunProgram(user, directory.path());

    EXPECT_EQ(user.done(), stepCount) << "stalled at " << user.stalledAt();
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(RowText(user.shown(), 2), std::string(80, ' '));  // quit clears the screen
}

TEST(ProgramInTheWindow, PlotAndNoMouseOpenOnTheChartWithTheCrosshairsOnTheKeys) {
    ScratchDirectory directory;
    for (const char* file : {"STARS.DAT", "SETUP"}) {
        std::filesystem::copy_file(std::filesystem::path(STARCHART_FIXTURES) / "app" / file, directory.path() / file);
    }
    std::unique_ptr<SdlWindowBackend> window = OpenOffscreenWindow(1280, 960);
    ASSERT_TRUE(window);
    SdlWindowBackend& w = *window;
    // Set by the first step's condition, which is asked at each wait for input until the chart has
    // come, so a menu that stopped for a key before the chart would be noticed.
    bool menuFirst = false;
    // Each press moves the crosshairs one pixel, so ten take them from 160 to 170.
    const auto rights = [&w](int count) {
        for (int i = 0; i < count; ++i) PushKey(w, SDL_SCANCODE_RIGHT, SDLK_RIGHT);
    };
    std::vector<Step> steps = {
        {"the chart, before any menu",
         [&menuFirst](const VideoMemory& v) {
             if (v.mode == VideoMode::Text && RowText(v, 2).substr(38, 4) == "MENU") menuFirst = true;
             return v.mode == VideoMode::Graphics && v.page[199 * kScreenWidth] == 2;
         },
         [&w](const VideoMemory&) { PushText(w, "C"); }},
        {"the cross at the centre", [](const VideoMemory& v) { return CrossAt(v, 160, 100); },
         [&](const VideoMemory&) { rights(10); }},
        {"the cross moved by the keys", [](const VideoMemory& v) { return CrossAt(v, 170, 100); },
         [&w](const VideoMemory&) { PushText(w, "S"); }},
        {"the name screen",
         [](const VideoMemory& v) {
             for (int row = 1; row <= 3; ++row) {
                 if (v.mode == VideoMode::Text && StartsWith(RowText(v, row), "The selected star is ")) return true;
             }
             return false;
         },
         [&w](const VideoMemory&) { PushText(w, "P"); }},
        {"the chart again", [](const VideoMemory& v) { return v.mode == VideoMode::Graphics; },
         [&w](const VideoMemory&) { PushText(w, "M"); }},
        {"the menu on plot stars",
         [](const VideoMemory& v) { return v.mode == VideoMode::Text && v.cell(1, 14).attribute == 0x60; },
         [&w](const VideoMemory&) {
             PushKey(w, SDL_SCANCODE_DOWN, SDLK_DOWN);
             PushKey(w, SDL_SCANCODE_RETURN, SDLK_RETURN);  // "quit"
         }},
    };
    const std::size_t stepCount = steps.size();
    ScriptedUser user(w, std::move(steps));
    StartSettings start;
    // Opens on the chart without passing through the menu; with the mouse off as well, C brings up
    // the crosshairs and S selects.
    start.plot = true;
    start.noMouse = true;
    const int exitCode = RunProgram(user, directory.path(), start);

    EXPECT_EQ(user.done(), stepCount) << "stalled at " << user.stalledAt();
    EXPECT_FALSE(menuFirst);
    EXPECT_EQ(exitCode, 0);
}

}  // namespace
}  // namespace starchart::testing
