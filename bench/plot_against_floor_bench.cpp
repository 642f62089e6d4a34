// PlotAllStars against the floor kernel, timed in turn in the same loop on a sky of 100,000
// stars, at zoom 0.1 and 1, on a table charted before and in a table's first chart: "ratio"
// is PlotAllStars' time over the floor's.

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

const StarTable& Sky() {
    static const StarTable stars = bench::UniformSky(100000);
    return stars;
}

// Times PlotAllStars and the floor in turn, PlotAllStars on the table chartOn gives for each
// round, outside the timing.
template <class ChartOn>
void PlotAgainstFloor(benchmark::State& state, ChartOn&& chartOn) {
    static const bench::FloatSky floatSky = bench::FloatSkyOf(Sky());
    const ViewGeometry geometry = bench::EveningGeometry(static_cast<double>(state.range(0)) / 10);
    Machine machine;
    SetGraphicsMode(machine);
    PlottedTable plotted;
    Clock::duration floor{}, plot{};
    std::int64_t floorCount = 0;
    for (auto _ : state) {
        const StarTable& stars = chartOn();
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
    const double perStar = 1e9 / static_cast<double>(state.iterations()) / Sky().starCount();
    state.counters["floor_ns"] = std::chrono::duration<double>(floor).count() * perStar;
    state.counters["plot_ns"] = std::chrono::duration<double>(plot).count() * perStar;
    state.counters["ratio"] = std::chrono::duration<double>(plot) / std::chrono::duration<double>(floor);
    state.counters["drawn"] = plotted.plottedCount;
    state.counters["floor_drawn"] = static_cast<double>(floorCount);
}

// Charts of a table charted before, which is then in sky order: every chart of a session
// after its first.
void BM_PlotAllStarsAgainstFloor(benchmark::State& state) {
    static const StarTable charted = [] {
        StarTable stars = Sky();
        stars.skyOrder();
        return stars;
    }();
    PlotAgainstFloor(state, [&]() -> const StarTable& { return charted; });
}

// A table's first chart, which looks at its stars in table order: a render's one chart.
void BM_FirstChartAgainstFloor(benchmark::State& state) {
    StarTable fresh;
    PlotAgainstFloor(state, [&]() -> const StarTable& {
        fresh = Sky();
        return fresh;
    });
}

// The argument is ten times the zoom.
BENCHMARK(BM_PlotAllStarsAgainstFloor)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstChartAgainstFloor)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
