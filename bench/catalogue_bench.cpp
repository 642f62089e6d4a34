/*
 * Times the reading of a star catalogue at three levels: one line converted, a whole catalogue
 * already in memory, and the same text loaded from a file. MakeCatalogue gives the same bytes for
 * the same line count, so runs can be compared, and CatalogueFile puts them on disk for the last
 * level. The inputs are made before the timed loops and stay out of the measured time.
 */
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "catalogue/star_catalogue.h"

namespace {

using namespace starchart;

// Catalogue lines of the real shape with varying fields, CR LF ended.
std::string MakeCatalogue(long lines) {
    // Every entry is three characters wide, blanks included, to keep the columns fixed. With 8
    // prefixes and 7 constellations, a pair comes back only after 56 lines.
    static const char* const prefixes[] = {"ALP", "BET", "GAM", "MU ", "XI ", "OMI", "12 ", "A  "};
    static const char* const constellations[] = {"CMA", "ORI", "UMA", "CEN", "TRA", "XYZ", "PER"};
    std::string bytes;
    // Each line is exactly 30 bytes, 28 characters and CR LF, so the text grows without
    // reallocating.
    bytes.reserve(static_cast<std::size_t>(lines) * 30);
    char line[40];
    for (long i = 0; i < lines; ++i) {
        std::snprintf(line, sizeof line, "%s%s %02ld%03ld%c%02ld%02ld %c%3.1f %c%4.2f\r\n", prefixes[i % 8],
                      constellations[i % 7], i % 24, (i * 7) % 600, i % 3 == 0 ? '-' : '+', i % 90, (i * 11) % 60,
                      i % 5 == 0 ? '-' : ' ', static_cast<double>(i % 70) / 10, i % 4 == 0 ? '-' : ' ',
                      static_cast<double>(i % 200) / 100);
        bytes += line;
    }
    return bytes;
}

void BM_ConvertStarLine(benchmark::State& state) {
    for (auto _ : state) {
        // DoNotOptimize keeps the compiler from dropping a conversion whose result is not used.
        benchmark::DoNotOptimize(ConvertStarLine("ALPCMA 06451-1643 -1.4  0.00"));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConvertStarLine);

// Reading catalogue bytes already in memory: the line rules, the conversions and the table.
void BM_ReadStarCatalogue(benchmark::State& state) {
    const std::string bytes = MakeCatalogue(state.range(0));
    for (auto _ : state) {
        // The table is built and destroyed in each pass, so freeing its memory is part of the
        // time.
        const StarTable table = ReadStarCatalogue(bytes);
        benchmark::DoNotOptimize(table.starCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<long>(bytes.size()));
}
BENCHMARK(BM_ReadStarCatalogue)->Arg(1573)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A STARS.DAT of the given number of lines in a temporary directory, removed at the end.
class CatalogueFile {
public:
    explicit CatalogueFile(long lines) {
        // The process id and the line count in the name keep simultaneous runs and different sizes
        // apart.
        directory_ = std::filesystem::temp_directory_path() /
                     ("starchart-bench-" + std::to_string(::getpid()) + "-" + std::to_string(lines));
        std::filesystem::create_directories(directory_);
        const std::string bytes = MakeCatalogue(lines);
        // The temporary stream is closed at the end of this statement, so the bytes are handed to
        // the system before the file is read.
        std::ofstream(path(), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ~CatalogueFile() {
        // With an error code the removal reports failure without a filesystem exception, which
        // must not leave a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }
    std::filesystem::path path() const { return directory_ / "STARS.DAT"; }

private:
    std::filesystem::path directory_;
};

// Loading STARS.DAT from the file system, as start-up does.
void BM_ReadStarCatalogueFile(benchmark::State& state) {
    const CatalogueFile file(state.range(0));
    for (auto _ : state) {
        const StarTable table = ReadStarCatalogueFile(file.path());
        // Every generated line has to become one star; any other count marks the benchmark as
        // failed instead of giving a misleading time.
        if (table.starCount() != state.range(0)) state.SkipWithError("wrong number of stars");
        benchmark::DoNotOptimize(table.starCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadStarCatalogueFile)->Arg(1573)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
