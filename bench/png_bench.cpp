// A chart's PNG file against one bare libpng encoding of the same picture into a buffer
// already large enough: "ratio" near 1 says the picture is encoded once.

#include <benchmark/benchmark.h>
#include <png.h>

#include <array>
#include <chrono>
#include <vector>

#include "chart/chart.h"
#include "evening_view.h"
#include "files/png_writer.h"
#include "machine/palette.h"
#include "uniform_sky.h"

namespace {

using namespace starchart;
using Clock = std::chrono::steady_clock;

// Hands the indices and the palette to libpng's simplified API in one call, so the only work is
// the encoding itself; the caller owns out and its size is never changed here.
std::size_t EncodeOnceWithLibpng(int width, int height, const std::vector<std::uint8_t>& indices,
                                 std::vector<std::uint8_t>& out) {
    std::array<png_color, kPalette.size()> colours;
    for (std::size_t i = 0; i < kPalette.size(); ++i)
        colours[i] = {kPalette[i].red, kPalette[i].green, kPalette[i].blue};
    png_image image{};
    // libpng checks the version before anything else in the structure and refuses an image without
    // it.
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = kPalette.size();
    // Goes in as the room in out and comes back as the bytes the PNG takes.
    png_alloc_size_t size = out.size();
    png_image_write_to_memory(&image, out.data(), &size, 0, indices.data(), width, colours.data());
    return size;
}

void BM_ChartPngAgainstOneEncoding(benchmark::State& state) {
    const StarTable stars = bench::UniformSky(5000);
    ViewGeometry geometry = bench::EveningGeometry(0.5);
    Machine machine;
    PlottedTable plotted;
    DrawChart(machine, stars, bench::EveningView(0.5), geometry, plotted);
    const std::vector<std::uint8_t> indices(machine.video.page.begin(), machine.video.page.end());
    // The vector zeroes its 1,048,576 bytes here, so neither the allocation nor the first touch of
    // its pages falls inside the timing.
    std::vector<std::uint8_t> buffer(1 << 20);
    Clock::duration baseline{}, encoded{};
    for (auto _ : state) {
        const auto start = Clock::now();
        // Both encoders run in each round on the same indices, so a change in the machine's speed
        // touches both sums.
        benchmark::DoNotOptimize(EncodeOnceWithLibpng(kScreenWidth, kScreenHeight, indices, buffer));
        const auto middle = Clock::now();
        benchmark::DoNotOptimize(EncodeIndexedPng(kScreenWidth, kScreenHeight, indices).size());
        const auto end = Clock::now();
        baseline += middle - start;
        encoded += end - middle;
    }
    // A ratio of sums, so longer rounds weigh more: baselines of 2 and 4 with encodings of 2 and 6
    // give 8/6, about 1.33, not the 1.25 that averaging each round's ratio would.
    state.counters["ratio"] = std::chrono::duration<double>(encoded) / std::chrono::duration<double>(baseline);
}
BENCHMARK(BM_ChartPngAgainstOneEncoding)->Unit(benchmark::kMicrosecond);

}  // namespace
