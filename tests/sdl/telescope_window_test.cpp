// The telescope in the real window, against a real INDI server and its simulated mount: the
// user points the crosshairs at Vega, sends the mount there and watches the reticle go.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/telescope_control.h"
#include "catalogue/star_catalogue.h"
#include "chart/chart.h"
#include "options/start_settings.h"
#include "sdl_window_fixture.h"
#include "setup/setup_file.h"
#include "tests/support/indi_server.h"

namespace starchart::testing {
namespace {

// Runs the whole program in an offscreen window, with a real link to the server's simulated mount,
// and drives it by scripted steps that each wait for a condition on the shown screen and then send
// input or check something. A test joins the steps of ToCrosshairs, its own and those of Quit into
// one list and hands it to Run, which returns once the program has ended. The steps hold
// references to the window and to the test's locals, so both must outlive Run. Where the reticle
// should end up comes from VegaOnChart, which draws the same chart apart from the program.
constexpr const char* kData = STARCHART_SOURCE_DIR "/data";

// Vega at the chart's centre from Helsinki, where it never sets, now.
StartSettings VegaNow(const char* zoom) {
    StartOptions options;
    options.now = true;
    // At latitude 60 a star stays above the horizon all day if its declination is over 90 - 60 =
    // 30 degrees. Vega's is about 38.8, so the tests don't depend on the hour they run at.
    options.latitude = "60";
    options.longitude = "25";
    options.find = "Vega";
    options.zoom = zoom;
    return ResolveStartOptions(options);
}

// Where that chart draws Vega, as the program would: the same files, the same settings.
PagePoint VegaOnChart(const StartSettings& start) {
    const StarTable stars = ReadStarCatalogueFile(std::filesystem::path(kData) / "STARS.DAT");
    SetupFields fields;
    ObserverValues values;
    LoadSetup(std::filesystem::path(kData) / "SETUP", fields, values);
    // The start settings go on top of what LoadSetup read; in the other order the setup file's
    // values would replace them and the chart would be another one.
    ApplyStartSettings(start, stars, fields, values);
    Machine machine;
    ViewGeometry geometry;
    PlottedTable plotted;
    DrawChart(machine, stars, values, geometry, plotted, nullptr);
    // Entries count from 1 up to and including recordedCount(). Each gives the star's index in the
    // catalogue and the page position it was drawn at.
    for (std::int32_t i = 1; i <= plotted.recordedCount(); ++i) {
        if (stars[plotted.entry(i).starIndex].code == "ALPLYR")
            return {1.0 * plotted.entry(i).x, 1.0 * plotted.entry(i).y};
    }
    // The function returns a value, so a fatal ASSERT can't be used here. The failure is recorded
    // and the test goes on with a default point.
    ADD_FAILURE() << "Vega is not on the chart";
    return {};
}

bool TitleHas(const SdlWindowBackend& window, const std::string& text) {
    return window.title().find(text) != std::string::npos;
}

double Distance(const PagePoint& a, const PagePoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

class TelescopeInTheWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here, like a failed ASSERT in this method, keeps the test body from running, so
        // the bodies may use window_ without checking it.
        if (!IndiServer::Installed()) GTEST_SKIP() << "indi-bin is not installed (scripts/install-deps test)";
        server_ = std::make_unique<IndiServer>();
        window_ = OpenOffscreenWindow(640, 480);
        ASSERT_TRUE(window_);
    }

    // Runs the program on the files in data/ with the scripted steps and the telescope.
    void Run(const StartSettings& start, std::vector<Step> steps) {
        std::unique_ptr<TelescopeLink> link = TelescopeLink::Connect({"127.0.0.1", server_->port()});
        // Kept in the fixture and not in a local, because the tests read the recorded layers and
        // the last screen after Run has returned.
        user_ = std::make_unique<ScriptedUser>(*window_, std::move(steps));
        ScriptedUser& user = *user_;
        // The maker moves the link out of this scope, so it can hand over a connected telescope
        // only once; a second call would pass on an empty pointer.
        const CompanionMaker companion = [&](const ProgramState& state) -> std::unique_ptr<Companion> {
            return std::make_unique<TelescopeControl>(std::move(link), state, user);
        };
        const int exitCode = RunProgram(user, kData, start, nullptr, companion);
        // A script that didn't finish shows up here by the name of the step it stuck at, so step
        // names should tell where the run was.
        EXPECT_EQ(user.stalledAt(), "nothing");
        EXPECT_EQ(exitCode, 0);
    }

    // From the menu to crosshair mode with the cross at the centre.
    std::vector<Step> ToCrosshairs() {
        // The steps are played after this function has returned. Capturing w by reference is still
        // valid then, since it refers to the window object that the fixture owns, not to this
        // local name.
        SdlWindowBackend& w = *window_;
        return {
            {"the menu",
             [](const VideoMemory& v) { return v.mode == VideoMode::Text && RowText(v, 2).substr(38, 4) == "MENU"; },
             [&w](const VideoMemory&) {
                 PushKey(w, SDL_SCANCODE_UP, SDLK_UP);
                 PushKey(w, SDL_SCANCODE_UP, SDLK_UP);
                 PushKey(w, SDL_SCANCODE_RETURN, SDLK_RETURN);  // "plot stars"
             }},
            {"the chart",
             [](const VideoMemory& v) { return v.mode == VideoMode::Graphics && v.page[199 * kScreenWidth] == 2; },
             [&w](const VideoMemory&) {
                 // Mouse events carry window coordinates, so the page pixel is converted first.
                 // The motion comes before the press so that the pointer is already there when the
                 // button goes down.
                 const SDL_Point at = WindowPointOfPixel(w, 160, 100);
                 PushMotion(w, at.x, at.y);
                 PushButton(w, SDL_BUTTON_LEFT, true, at.x, at.y);
             }},
            {"releasing the click", [](const VideoMemory&) { return true; },
             [&w](const VideoMemory&) {
                 // The release is a step of its own, so that the program gets to see the button
                 // held down between the two.
                 const SDL_Point at = WindowPointOfPixel(w, 160, 100);
                 PushButton(w, SDL_BUTTON_LEFT, false, at.x, at.y);
             },
             milliseconds(100)},
        };
    }

    // Back from crosshair mode to the menu, and quit.
    std::vector<Step> Quit() {
        SdlWindowBackend& w = *window_;
        // Used twice below: the first click leaves crosshair mode for the name screen, the second
        // leads from there back to the chart. Each needs its own release before the next press can
        // count as a new click.
        const auto click = [&w](const VideoMemory&) {
            const SDL_Point at = WindowPointOfPixel(w, 10, 10);
            PushMotion(w, at.x, at.y);
            PushButton(w, SDL_BUTTON_LEFT, true, at.x, at.y);
        };
        const auto release = [&w](const VideoMemory&) {
            const SDL_Point at = WindowPointOfPixel(w, 10, 10);
            PushButton(w, SDL_BUTTON_LEFT, false, at.x, at.y);
        };
        return {
            {"selecting", [](const VideoMemory& v) { return v.mode == VideoMode::Graphics; }, click},
            {"releasing", [](const VideoMemory&) { return true; }, release, milliseconds(100)},
            {"the name screen", [](const VideoMemory& v) { return v.mode == VideoMode::Text; }, click,
             milliseconds(100)},
            {"releasing", [](const VideoMemory&) { return true; }, release, milliseconds(100)},
            {"the chart again", [](const VideoMemory& v) { return v.mode == VideoMode::Graphics; },
             [&w](const VideoMemory&) { PushText(w, "M"); }},
            {"the menu",
             [](const VideoMemory& v) { return v.mode == VideoMode::Text && v.cell(1, 14).attribute == 0x60; },
             [&w](const VideoMemory&) {
                 // The arrow keys move from the item highlighted at that moment, so the number of
                 // presses here and in ToCrosshairs depends on the order of the menu.
                 PushKey(w, SDL_SCANCODE_DOWN, SDLK_DOWN);
                 PushKey(w, SDL_SCANCODE_RETURN, SDLK_RETURN);  // "quit"
             }},
        };
    }

    // Members are destroyed in reverse order: the user goes before the window it refers to, and
    // the server goes last.
    std::unique_ptr<IndiServer> server_;
    std::unique_ptr<SdlWindowBackend> window_;
    std::unique_ptr<ScriptedUser> user_;
};

TEST_F(TelescopeInTheWindow, CtrlInsertSendsTheMountToTheStarAndTheReticleTravelsThere) {
    const StartSettings start = VegaNow("0.5");
    const PagePoint vega = VegaOnChart(start);
    SdlWindowBackend& w = *window_;
    std::vector<Step> steps = ToCrosshairs();
    // The cross and Vega are both at the centre of the chart, so the key press needs no further
    // aiming to pick the star.
    steps.push_back(
        {"the cross at the centre, Ctrl+Insert", [](const VideoMemory& v) { return v.mode == VideoMode::Graphics; },
         [&w](const VideoMemory&) { PushKey(w, SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_LCTRL); }, milliseconds(200)});
    steps.push_back({"the title telling of the go-to",
                     [&w](const VideoMemory&) { return TitleHas(w, "The telescope goes to Vega."); },
                     [](const VideoMemory&) {}});
    // The reticle is unset while there is none to draw, so that is tested first. One pixel off in
    // both directions gives 1.41 and passes; two pixels off in one direction gives 2 and doesn't.
    steps.push_back(
        {"the reticle on Vega",
         [&vega](const VideoMemory& v) { return v.layer.reticle && Distance(*v.layer.reticle, vega) < 1.5; },
         [](const VideoMemory&) {}});
    steps.push_back({"the title telling of the arrival",
                     [&w](const VideoMemory&) { return TitleHas(w, "The telescope is at Vega."); },
                     [](const VideoMemory&) {}});
    for (Step& step : Quit()) steps.push_back(std::move(step));
    Run(start, std::move(steps));
    // On its way the reticle came into the field and crossed it.
    int places = 0;
    // has_value() adds 1 for a layer with a reticle and 0 for one without.
    for (const ScreenLayer& layer : user_->layers()) places += layer.reticle.has_value();
    EXPECT_GT(places, 3);
    // The page itself never holds it: the chart is the render tool's.
    EXPECT_EQ(user_->shown().mode, VideoMode::Text);
}

TEST_F(TelescopeInTheWindow, CtrlDeleteStopsTheMountOnItsWay) {
    const StartSettings start = VegaNow("0.1");
    const PagePoint vega = VegaOnChart(start);
    SdlWindowBackend& w = *window_;
    // Filled by the step that sees the stop and read by the one after it, so it has to be declared
    // out here.
    std::optional<PagePoint> stoppedAt;
    std::vector<Step> steps = ToCrosshairs();
    steps.push_back({"Ctrl+Insert", [](const VideoMemory& v) { return v.mode == VideoMode::Graphics; },
                     [&w](const VideoMemory&) { PushKey(w, SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_LCTRL); },
                     milliseconds(200)});
    // Stopping more than 20 pixels short leaves room for the mount to run on a little before it
    // obeys: the later check asks for only 10.
    steps.push_back({"the reticle on its way, Ctrl+Delete",
                     [&vega](const VideoMemory& v) { return v.layer.reticle && Distance(*v.layer.reticle, vega) > 20; },
                     [&w](const VideoMemory&) { PushKey(w, SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_LCTRL); }});
    steps.push_back({"the title telling of the stop",
                     [&w](const VideoMemory&) { return TitleHas(w, "The telescope is stopped."); },
                     [&](const VideoMemory& v) { stoppedAt = v.layer.reticle; }, milliseconds(500)});
    steps.push_back({"a while later", [](const VideoMemory&) { return true; },
                     [&](const VideoMemory& v) {
                         // A failed ASSERT leaves just this lambda, before the empty optionals are
                         // dereferenced; the script still goes on to quit.
                         ASSERT_TRUE(stoppedAt && v.layer.reticle);
                         // Less than half a pixel of movement since the stop was noted means the
                         // mount really stands still; the next check rules out that it does so
                         // because it had arrived.
                         EXPECT_LT(Distance(*v.layer.reticle, *stoppedAt), 0.5);
                         EXPECT_GT(Distance(*v.layer.reticle, vega), 10);
                     },
                     milliseconds(1500)});
    for (Step& step : Quit()) steps.push_back(std::move(step));
    Run(start, std::move(steps));
}

}  // namespace
}  // namespace starchart::testing
