// The files a web page's storage hands to the program, any bytes as SETUP and STARS.DAT, and
// the program started on them as the page starts it: it reads both, plots the chart and goes
// back to the menu, and is started again on the same files, as "Start again" does. Each run
// ends by the user (0 or 255) or with a run-time error report, never otherwise; the second run
// ends as the first did, on the same screen; and neither changes a file.
//
// Input: a first byte n, then n bytes of SETUP, then STARS.DAT to the end.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <unistd.h>

#include "app/program.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/headless_backend.h"

namespace starchart::fuzz {
namespace {

std::filesystem::path& TheDirectory() {
    static std::filesystem::path directory;
    return directory;
}

void RemoveDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(TheDirectory(), ignored);
}

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Up twice from latitude is "plot stars"; M goes back to the menu; then the page is closed.
Script PlotAndBack() {
    Script script;
    script.up().up().enter().idle().key('m').idle();
    return script;
}

struct Run {
    int exitCode = 0;
    bool runError = false;
    VideoMemory final;
};

Run RunOnce(const std::filesystem::path& directory) {
    HeadlessBackend backend(PlotAndBack(), true);
    Run run;
    run.exitCode = RunProgram(backend, directory);
    run.runError = backend.endedWithRunError();
    run.final = backend.finalScreen();
    return run;
}

}  // namespace
}  // namespace starchart::fuzz

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    using namespace starchart::fuzz;
    TheDirectory() = std::filesystem::temp_directory_path() / ("starchart-fuzz-stored-" + std::to_string(::getpid()));
    std::filesystem::create_directories(TheDirectory());
    std::atexit(RemoveDirectory);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace starchart;
    using namespace starchart::fuzz;
    if (size < 1) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string setup(bytes.substr(0, std::min<std::size_t>(data[0], bytes.size())));
    const std::string catalogue(bytes.substr(setup.size()));
    const std::filesystem::path& directory = TheDirectory();
    for (const auto& entry : std::filesystem::directory_iterator(directory)) std::filesystem::remove_all(entry);
    WriteBytes(directory / "SETUP", setup);
    WriteBytes(directory / "STARS.DAT", catalogue);

    const Run first = RunOnce(directory);
    FUZZ_CHECK(first.runError ? first.exitCode > 0 : first.exitCode == 0 || first.exitCode == 255,
               "ended with " + std::to_string(first.exitCode) + ":\n" + ScreenText(first.final));
    const Run again = RunOnce(directory);
    FUZZ_CHECK(again.exitCode == first.exitCode && again.runError == first.runError,
               "ended with " + std::to_string(first.exitCode) + ", started again with " +
                   std::to_string(again.exitCode));
    FUZZ_CHECK(again.final.mode == first.final.mode && again.final.page == first.final.page &&
                   ScreenText(again.final) == ScreenText(first.final),
               "first:\n" + ScreenText(first.final) + "\nagain:\n" + ScreenText(again.final));
    FUZZ_CHECK(ReadBytes(directory / "SETUP") == setup,
               "SETUP was changed to " + QuotedBytes(ReadBytes(directory / "SETUP")));
    FUZZ_CHECK(ReadBytes(directory / "STARS.DAT") == catalogue, "STARS.DAT was changed");
    return 0;
}
