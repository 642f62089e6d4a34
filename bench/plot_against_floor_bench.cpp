// PlotAllStars against the floor kernel, timed in turn in the same loop on a sky of 100,000
// stars, at zoom 0.1 and 1: "ratio" is PlotAllStars' time over the floor's.

#include <benchmark/benchmark.h>

#include <chrono>

#include "chart/projection.h"
#include "evening_view.h"
#include "floor_projection.h"
#include "machine/graphics.h"
#include "uniform_sky.h"

namespace {

using namespace starchart;
using Clock = std::chrono::steady_clock;

void BM_PlotAllStarsAgainstFloor(benchmark::State& state) {
    static const StarTable stars = bench::UniformSky(100000);
    static const bench::FloatSky floatSky = bench::FloatSkyOf(stars);
    const ViewGeometry geometry = bench::EveningGeometry(static_cast<double>(state.range(0)) / 10);
    Machine machine;
    SetGraphicsMode(machine);
    PlottedTable plotted;
    Clock::duration floor{}, plot{};
    std::int64_t floorCount = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        floorCount = bench::CountInFieldFloor(floatSky, geometry);
        benchmark::DoNotOptimize(floorCount);
        const auto middle = Clock::now();
        PlotAllStars(machine, stars, geometry, plotted);
        benchmark::DoNotOptimize(plotted.plottedCount);
        const auto end = Clock::now();
        floor += middle - start;
        plot += end - middle;
    }
    const double perStar = 1e9 / static_cast<double>(state.iterations()) / stars.starCount();
    state.counters["floor_ns"] = std::chrono::duration<double>(floor).count() * perStar;
    state.counters["plot_ns"] = std::chrono::duration<double>(plot).count() * perStar;
    state.counters["ratio"] = std::chrono::duration<double>(plot) / std::chrono::duration<double>(floor);
    state.counters["drawn"] = plotted.plottedCount;
    state.counters["floor_drawn"] = static_cast<double>(floorCount);
}
// The argument is ten times the zoom.
BENCHMARK(BM_PlotAllStarsAgainstFloor)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
