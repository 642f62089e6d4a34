// The whole chart as starchart-render makes it: DrawChart, then the picture at scale 1 and 4
// encoded as PNG (in memory; the file write is the disk's business).

#include <benchmark/benchmark.h>

#include <filesystem>

#include "catalogue/star_catalogue.h"
#include "chart/chart.h"
#include "chart/chart_picture.h"
#include "files/png_writer.h"
#include "setup/setup_file.h"
#include "uniform_sky.h"

namespace {

using namespace starchart;

struct Scene {
    StarTable stars;
    ObserverValues values;
};

// The bundled catalogue and setup when data/ has them, else a sky of the same size seen
// from latitude 40 at zoom 1.
const Scene& BundledScene() {
    static const Scene scene = [] {
        const std::filesystem::path data = std::filesystem::path(STARCHART_SOURCE_DIR) / "data";
        Scene made;
        made.stars = std::filesystem::exists(data / "STARS.DAT") ? ReadStarCatalogueFile(data / "STARS.DAT")
                                                                 : bench::UniformSky(1573);
        if (std::filesystem::exists(data / "SETUP")) {
            SetupFields fields;
            LoadSetup(data / "SETUP", fields, made.values);
        } else {
            made.values.latitude = 40;
            made.values.azimuth = 180;
            made.values.altitude = 30;
            made.values.zoom = 1;
        }
        return made;
    }();
    return scene;
}

void BM_DrawChart(benchmark::State& state) {
    const Scene& scene = BundledScene();
    Machine machine;
    ViewGeometry geometry;
    PlottedTable plotted;
    for (auto _ : state) {
        DrawChart(machine, scene.stars, scene.values, geometry, plotted);
        benchmark::DoNotOptimize(machine.video.page.data());
    }
    state.counters["drawn"] = plotted.plottedCount;
}
BENCHMARK(BM_DrawChart)->Unit(benchmark::kMicrosecond);

// The argument is the picture scale.
void BM_RenderPicture(benchmark::State& state) {
    const Scene& scene = BundledScene();
    Machine machine;
    ViewGeometry geometry;
    PlottedTable plotted;
    std::size_t bytes = 0;
    for (auto _ : state) {
        DrawChart(machine, scene.stars, scene.values, geometry, plotted);
        const IndexedPicture picture = ChartPicture(machine.video.page, static_cast<int>(state.range(0)));
        bytes = EncodeIndexedPng(picture.width, picture.height, picture.indices).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RenderPicture)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
