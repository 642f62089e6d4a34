// Looking around in the real window: Ctrl+Right and the mouse wheel step the chart, and each
// chart the window shows is starchart-render's picture of the fields, pixel for pixel.

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "sdl_window_fixture.h"

namespace starchart::testing {
namespace {

// Runs the whole program in an offscreen 1280x960 window and, at each chart, runs the
// starchart-render executable on the same field texts and counts the pixels that differ. The
// vector named fields is the test's own idea of what the program holds: a step edits it after its
// key or wheel event has taken effect, RenderedChart writes it out as a SETUP file, and
// PixelsDiffering compares the picture with the window. shownBefore keeps the page last compared,
// so that the next step waits for a new chart.
const std::filesystem::path kData = std::filesystem::path(STARCHART_SOURCE_DIR) / "data";

// starchart-render's 320x200 picture of the bundled catalogue with a setup of these texts,
// as 0xAARRGGBB values.
std::vector<std::uint32_t> RenderedChart(const ScratchDirectory& scratch, const std::vector<std::string>& fields) {
    // A directory of its own keeps this SETUP from replacing the one in the scratch directory's
    // root, which the running program was given.
    const std::filesystem::path directory = scratch.path() / "render";
    std::filesystem::create_directories(directory);
    // The test renders three charts in the same directory, so from the second on the file is
    // already there and a plain copy would throw.
    std::filesystem::copy_file(kData / "STARS.DAT", directory / "STARS.DAT",
                               std::filesystem::copy_options::overwrite_existing);
    std::ofstream setup(directory / "SETUP", std::ios::binary | std::ios::trunc);
    for (const std::string& field : fields) setup << field << "\r\n";
    // The renderer is another process: text still in the stream's buffer would be missing from the
    // file it reads.
    setup.close();
    const std::filesystem::path out = directory / "chart.png";
    const std::string command = std::string(STARCHART_RENDER) + " --dir '" + directory.string() +
                                "' --scale 1 --out '" + out.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<std::uint32_t> pixels;
    if (png_image_begin_read_from_file(&image, out.c_str()) == 0) {
        ADD_FAILURE() << "no picture: " << image.message;
        return pixels;
    }
    image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB in a little-endian word
    // PNG_IMAGE_SIZE counts bytes and depends on the format set just before: 320 x 200 x 4 =
    // 256000 bytes make 64000 words.
    pixels.resize(PNG_IMAGE_SIZE(image) / 4);
    png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
    EXPECT_EQ(image.width * image.height, 320u * 200u);
    return pixels;
}

// How many of the chart's pixels the window shows in another colour than picture.
int PixelsDiffering(SdlWindowBackend& window, const std::vector<std::uint32_t>& picture) {
    const ScreenImage shown = window.readRenderedPixels();
    const PixelRect area = FitScreenArea(shown.width, shown.height);
    int differing = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            // Samples the middle of each screen pixel, away from its edges. In a 1280x960 area a
            // pixel is 4 wide and 4.8 tall, so (159, 199) is read at (638, 957).
            const int wx = area.x + static_cast<int>((x + 0.5) * area.width / 320);
            const int wy = area.y + static_cast<int>((y + 0.5) * area.height / 200);
            differing += shown.at(wx, wy) != picture[static_cast<std::size_t>(y) * 320 + x];
        }
    }
    return differing;
}

void PushWheel(const SdlWindowBackend& window, int notches) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = window.windowId();
    event.wheel.y = notches;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&event);
}

TEST(LookAroundInTheWindow, CtrlRightAndTheWheelShowTheRenderersChartOfTheFields) {
    ScratchDirectory directory;
    for (const char* file : {"STARS.DAT", "SETUP"}) std::filesystem::copy_file(kData / file, directory.path() / file);
    std::unique_ptr<SdlWindowBackend> window = OpenOffscreenWindow(1280, 960);
    ASSERT_TRUE(window);
    SdlWindowBackend& w = *window;
    // The bundled setup, and the same turned right by 13.3 degrees (atan2(1/6, cos 45)) and
    // then zoomed from 0.5 to the next step, 0.7.
    std::vector<std::string> fields{"40.0", " 75.2", "1/15/27", "09:00 PM", "EST", "160.0", "45.0", " 0.5"};
    GraphicsPage shownBefore{};
    // The corner pixel at column 0 of row 199 belongs to the chart's frame, so a page still
    // without it is passed over. The page must also differ from the last one compared, or the step
    // would act on the old chart before the key took effect.
    const auto changedChart = [&shownBefore](const VideoMemory& v) {
        return v.mode == VideoMode::Graphics && v.page[199 * kScreenWidth] == 2 && !(v.page == shownBefore);
    };
    std::vector<Step> steps = {
        {"the menu",
         [](const VideoMemory& v) { return v.mode == VideoMode::Text && RowText(v, 2).substr(38, 4) == "MENU"; },
         [&w](const VideoMemory&) {
             // From the first entry, Up wraps round to "quit", and the second Up reaches "plot
             // stars".
             PushKey(w, SDL_SCANCODE_UP, SDLK_UP);
             PushKey(w, SDL_SCANCODE_UP, SDLK_UP);
             PushKey(w, SDL_SCANCODE_RETURN, SDLK_RETURN);
         }},
        {"the chart", changedChart,
         [&](const VideoMemory& v) {
             // The action runs inside the program's wait for input, so the window keeps this chart
             // while the renderer works.
             EXPECT_EQ(PixelsDiffering(w, RenderedChart(directory, fields)), 0);
             shownBefore = v.page;
             PushKey(w, SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_LCTRL);
         }},
        {"the chart turned right", changedChart,
         [&](const VideoMemory& v) {
             // 160.0 plus 13.26 degrees is 173.26, which the field holds to one decimal.
             fields[5] = "173.3";
             EXPECT_EQ(PixelsDiffering(w, RenderedChart(directory, fields)), 0);
             shownBefore = v.page;
             PushWheel(w, 1);
         }},
        {"the chart zoomed in", changedChart,
         [&](const VideoMemory&) {
             fields[7] = " 0.7";
             EXPECT_EQ(PixelsDiffering(w, RenderedChart(directory, fields)), 0);
             PushText(w, "M");
         }},
        {"the menu with the fields stepped",
         [](const VideoMemory& v) { return v.mode == VideoMode::Text && RowText(v, 2).substr(38, 4) == "MENU"; },
         [&](const VideoMemory& v) {
             EXPECT_TRUE(StartsWith(RowText(v, 9), "azimuth = 173.3"));
             EXPECT_TRUE(StartsWith(RowText(v, 11), "zoom =  0.7"));
             PushKey(w, SDL_SCANCODE_DOWN, SDLK_DOWN);
             PushKey(w, SDL_SCANCODE_RETURN, SDLK_RETURN);  // "quit"
         }},
    };
    // Counted now, because the vector is moved into the user below.
    const std::size_t stepCount = steps.size();
    ScriptedUser user(w, std::move(steps));
    const int exitCode = RunProgram(user, directory.path());
    EXPECT_EQ(user.done(), stepCount) << "stalled at " << user.stalledAt();
    EXPECT_EQ(exitCode, 0);
}

}  // namespace
}  // namespace starchart::testing
