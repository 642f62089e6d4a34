// A step of the chart view's look-around keys, as the program takes it: the new azimuth
// typed into its field, the chart drawn again, and the screen turned into the RGBA picture
// that the window and the page hand on to their screens (their upload is theirs and not in
// it). 100 presses of Ctrl+Right each run, on the bundled catalogue and on a million stars.
// Each run prints the time a step takes and its share of the frame the issue allows: 16 ms
// for the bundled catalogue, 33 ms for a million stars.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "catalogue/star_catalogue.h"
#include "chart/chart.h"
#include "machine/palette.h"
#include "machine/screen_picture.h"
#include "options/look_around.h"
#include "setup/setup_file.h"
#include "uniform_sky.h"

namespace {

using namespace starchart;

// What the window and the page do with a screen before they upload it.
class PictureBackend final : public Backend {
public:
    void present(const VideoMemory& video) override {
        DrawScreen(video, picture_);
        rgba_.resize(picture_.indices.size() * 4);
        std::uint8_t* out = rgba_.data();
        for (const std::uint8_t index : picture_.indices) {
            const Rgb& colour = kPalette[index & 0x0F];
            *out++ = colour.red;
            *out++ = colour.green;
            *out++ = colour.blue;
            *out++ = 0xFF;
        }
        benchmark::DoNotOptimize(rgba_.data());
    }
    std::optional<InputEvent> waitForInput(std::chrono::milliseconds) override { return std::nullopt; }
    bool hasPointer() const override { return false; }

private:
    IndexedPicture picture_;
    std::vector<std::uint8_t> rgba_;
};

const std::filesystem::path kData = std::filesystem::path(STARCHART_SOURCE_DIR) / "data";

const StarTable& Stars(std::int64_t count) {
    static const StarTable bundled = ReadStarCatalogueFile(kData / "STARS.DAT");
    static const StarTable million = bench::UniformSky(1'000'000);
    return count == 0 ? bundled : million;
}

// The argument: 0 for the bundled catalogue, else a million stars.
void BM_HundredPanSteps(benchmark::State& state) {
    const StarTable& stars = Stars(state.range(0));
    PictureBackend backend;
    Machine machine(&backend);
    ViewGeometry geometry;
    PlottedTable plotted;
    SetupFields fields;
    ObserverValues values;
    LoadSetup(kData / "SETUP", fields, values);
    // The chart as plotted from the menu, before the first press.
    DrawChart(machine, stars, values, geometry, plotted);
    machine.present();
    constexpr int kPresses = 100;
    const double budget = state.range(0) == 0 ? 16 : 33;
    double slowest = 0, total = 0;
    for (auto _ : state) {
        for (int press = 0; press < kPresses; ++press) {
            const auto start = std::chrono::steady_clock::now();
            TakeLookStep(LookStep::TurnRight, fields, values);
            DrawChart(machine, stars, values, geometry, plotted);
            machine.present();
            const double took =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            slowest = std::max(slowest, took);
            total += took;
        }
    }
    // Plain figures: the mean and the slowest step in milliseconds, and the mean's share of
    // the frame allowed.
    const double mean = total / static_cast<double>(state.iterations() * kPresses);
    state.counters["ms_per_step"] = mean;
    state.counters["share_of_frame"] = mean / budget;
    state.counters["slowest_ms"] = slowest;
}
BENCHMARK(BM_HundredPanSteps)->Arg(0)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
