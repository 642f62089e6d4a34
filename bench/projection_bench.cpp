// PlotAllStars per star: on the bundled catalogue (or a sky of the same size when data/ has
// none), on a sky of 100,000 stars and on the large catalogue "make catalogue" writes (when
// one has been made), at the widest zoom 0.1 and at zoom 1.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>

#include "catalogue/star_catalogue.h"
#include "chart/projection.h"
#include "evening_view.h"
#include "machine/graphics.h"
#include "uniform_sky.h"

namespace {

using namespace starchart;

using bench::EveningGeometry;

const StarTable& BundledCatalogue() {
    static const StarTable table = [] {
        const std::filesystem::path file = std::filesystem::path(STARCHART_SOURCE_DIR) / "data" / "STARS.DAT";
        return std::filesystem::exists(file) ? ReadStarCatalogueFile(file) : bench::UniformSky(1573);
    }();
    return table;
}

const StarTable& LargeSky() {
    static const StarTable table = bench::UniformSky(100000);
    return table;
}

// The largest catalogue "make catalogue MAG=N" has written to catalogues/, if any.
const StarTable* MadeCatalogue() {
    static const std::optional<StarTable> table = []() -> std::optional<StarTable> {
        for (const char* name : {"STARS-mag9.DAT", "STARS-mag8.DAT", "STARS-mag7.DAT", "STARS-mag6.DAT"}) {
            const std::filesystem::path file = std::filesystem::path(STARCHART_SOURCE_DIR) / "catalogues" / name;
            if (std::filesystem::exists(file)) return ReadStarCatalogueFile(file);
        }
        return std::nullopt;
    }();
    return table ? &*table : nullptr;
}

void PlotAllStarsOn(benchmark::State& state, const StarTable& stars) {
    const ViewGeometry geometry = EveningGeometry(static_cast<double>(state.range(0)) / 10);
    Machine machine;
    SetGraphicsMode(machine);
    PlottedTable plotted;
    for (auto _ : state) {
        PlotAllStars(machine, stars, geometry, plotted);
        benchmark::DoNotOptimize(plotted.plottedCount);
    }
    state.SetItemsProcessed(state.iterations() * stars.starCount());
    state.counters["stars"] = stars.starCount();
    state.counters["drawn"] = plotted.plottedCount;
    state.counters["per_star"] = benchmark::Counter(stars.starCount(), benchmark::Counter::kIsIterationInvariantRate |
                                                                           benchmark::Counter::kInvert);
}

// The projection alone, without symbols or table: what the numpy comparison computes.
void ProjectOnly(benchmark::State& state, const StarTable& stars) {
    const ViewGeometry geometry = EveningGeometry(static_cast<double>(state.range(0)) / 10);
    std::int64_t inField = 0;
    for (auto _ : state) {
        inField = 0;
        StarProjection(geometry).forEachStarInField(stars, [&](std::int32_t, double x, double y) {
            benchmark::DoNotOptimize(x + y);
            ++inField;
        });
    }
    state.SetItemsProcessed(state.iterations() * stars.starCount());
    state.counters["drawn"] = static_cast<double>(inField);
    state.counters["per_star"] = benchmark::Counter(stars.starCount(), benchmark::Counter::kIsIterationInvariantRate |
                                                                           benchmark::Counter::kInvert);
}

void BM_Projection_LargeSky(benchmark::State& state) { ProjectOnly(state, LargeSky()); }
BENCHMARK(BM_Projection_LargeSky)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_PlotAllStars_Catalogue(benchmark::State& state) { PlotAllStarsOn(state, BundledCatalogue()); }
void BM_PlotAllStars_LargeSky(benchmark::State& state) { PlotAllStarsOn(state, LargeSky()); }
void BM_PlotAllStars_MadeCatalogue(benchmark::State& state) {
    const StarTable* stars = MadeCatalogue();
    if (stars == nullptr) {
        state.SkipWithError("no large catalogue: make catalogue MAG=9 writes one");
        return;
    }
    PlotAllStarsOn(state, *stars);
}

// The argument is ten times the zoom.
BENCHMARK(BM_PlotAllStars_Catalogue)->Arg(1)->Arg(10);
BENCHMARK(BM_PlotAllStars_LargeSky)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlotAllStars_MadeCatalogue)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
