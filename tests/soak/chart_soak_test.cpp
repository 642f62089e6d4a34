// A long session on the real catalogue and setup: 10,000 chart cycles (plot, crosshair,
// steer, identify, back to the chart, back to the menu) with the keyboard. Every cycle
// shows the same chart, the same name and the same chart restored, and the memory the
// program holds stays flat from cycle 100 to the last.
//
// STARCHART_SOAK_CYCLES sets another number of cycles, for a quick look or a longer soak.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/program.h"
#include "tests/app/program_run.h"
#include "tests/soak/memory_use.h"

#ifdef STARCHART_WITH_ASAN
// The sanitizer holds freed blocks back for a while to catch late uses; with its usual
// quarantine of 256 MB the resident set would grow for thousands of cycles before it
// levels. A small quarantine fills within the first cycles, so the growth that is left is
// the program's own.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=2"; }
#endif

namespace starchart::testing {
namespace {

int CyclesWanted() {
    const char* text = std::getenv("STARCHART_SOAK_CYCLES");
    const int cycles = text != nullptr ? std::atoi(text) : 0;
    return cycles > 0 ? cycles : 10'000;
}

std::uint64_t Checksum(const std::uint8_t* bytes, std::size_t size) {
    std::uint64_t sum = 1469598103934665603ull;  // FNV-1a
    for (std::size_t i = 0; i < size; ++i) sum = (sum ^ bytes[i]) * 1099511628211ull;
    return sum;
}
std::uint64_t PageChecksum(const VideoMemory& video) { return Checksum(video.page.data(), video.page.size()); }
std::uint64_t TextChecksum(const VideoMemory& video) {
    return Checksum(reinterpret_cast<const std::uint8_t*>(video.cells.data()), sizeof video.cells);
}

// What the screen must show at the wait after a step.
enum class Expect { Nothing, Chart, Name, RestoredChart, Menu };

struct Step {
    KeyEvent key;
    Expect then;
};

// One cycle from the menu with "plot stars" highlighted back to the same menu.
const std::vector<Step>& Cycle() {
    static const std::vector<Step> steps = [] {
        std::vector<Step> cycle{{{0x0D, 0}, Expect::Chart}, {{'C', 0}, Expect::Nothing}};
        for (int k = 0; k < 5; ++k) cycle.push_back({{0, 0x4D}, Expect::Nothing});  // right
        for (int k = 0; k < 3; ++k) cycle.push_back({{0, 0x50}, Expect::Nothing});  // down
        cycle.push_back({{'S', 0}, Expect::Name});
        cycle.push_back({{'P', 0}, Expect::RestoredChart});
        cycle.push_back({{'M', 0}, Expect::Menu});
        return cycle;
    }();
    return steps;
}

// Plays the cycles one key at a time, then "quit", and takes the memory after the warm-up
// cycles and after the last. It keeps no copy of the screen: it looks
// at the machine's own video memory, which is what was presented, at every wait.
class SoakBackend : public Backend {
public:
    explicit SoakBackend(int cycles) : cycles_(cycles), sampleCycle_(std::min(100, std::max(1, cycles / 2))) {}

    void present(const VideoMemory& video) override { shown_ = &video; }
    bool hasPointer() const override { return false; }
    std::chrono::milliseconds minimumFrameInterval() const override { return std::chrono::milliseconds(0); }

    std::optional<InputEvent> waitForInput(std::chrono::milliseconds) override {
        if (shown_ != nullptr) look(*shown_);
        if (!started_) {  // from latitude up to "plot stars", wrapping past "quit"
            started_ = true;
            pending_ = {{{0, 0x48}, Expect::Nothing}, {{0, 0x48}, Expect::Nothing}};
        }
        if (pending_.empty()) {
            if (cycle_ == cycles_) {
                if (quitSent_) return InputEvent{CloseEvent{}};
                quitSent_ = true;
                endSample_ = Sample();
                pending_ = {{{0, 0x50}, Expect::Nothing}, {{0x0D, 0}, Expect::Nothing}};  // to "quit"
            } else {
                ++cycle_;
                if (cycle_ == sampleCycle_ + 1) sample_ = Sample();
                pending_.assign(Cycle().begin(), Cycle().end());
            }
        }
        const Step step = pending_.front();
        pending_.erase(pending_.begin());
        expect_ = step.then;
        return InputEvent{step.key};
    }

    struct Sample {
        std::size_t resident = ResidentBytes();
        std::size_t allocated = AllocatedBytes();
    };

    int cycles() const { return cycle_; }
    int sampleCycle() const { return sampleCycle_; }
    const Sample& sampled() const { return sample_; }
    const Sample& sampledAtTheEnd() const { return endSample_; }
    std::uint64_t chartSum() const { return chartSum_; }
    const std::string& firstName() const { return firstName_; }
    int mismatches() const { return mismatches_; }
    const std::string& firstMismatch() const { return firstMismatch_; }

private:
    void mismatch(const std::string& what) {
        if (mismatches_++ == 0) firstMismatch_ = "cycle " + std::to_string(cycle_) + ": " + what;
    }

    void look(const VideoMemory& video) {
        switch (std::exchange(expect_, Expect::Nothing)) {
            case Expect::Nothing: break;
            case Expect::Chart:
            case Expect::RestoredChart:
                if (video.mode != VideoMode::Graphics) {
                    mismatch("no chart on the screen");
                } else if (chartSum_ == 0) {
                    chartSum_ = PageChecksum(video);
                } else if (PageChecksum(video) != chartSum_) {
                    mismatch("the chart differs from the first");
                }
                break;
            case Expect::Name:
                if (video.mode != VideoMode::Text) {
                    mismatch("no name screen");
                } else if (nameSum_ == 0) {
                    nameSum_ = TextChecksum(video);
                    firstName_ = ScreenText(video);
                } else if (TextChecksum(video) != nameSum_) {
                    mismatch("the name screen differs from the first:\n" + ScreenText(video));
                }
                break;
            case Expect::Menu:
                if (video.mode != VideoMode::Text || TextAt(video, 39, 2, 4) != "MENU") mismatch("no menu");
                break;
        }
    }

    const int cycles_;
    const int sampleCycle_;
    int cycle_ = 0;
    bool started_ = false;
    bool quitSent_ = false;
    std::vector<Step> pending_;
    Expect expect_ = Expect::Nothing;
    const VideoMemory* shown_ = nullptr;
    Sample sample_;
    Sample endSample_;
    std::uint64_t chartSum_ = 0;
    std::uint64_t nameSum_ = 0;
    std::string firstName_;
    int mismatches_ = 0;
    std::string firstMismatch_;
};

TEST(ChartSoak, TenThousandCyclesShowTheSameChartsAndKeepTheMemoryFlat) {
    WorkDirectory work;
    const std::filesystem::path data = std::filesystem::path(STARCHART_SOURCE_DIR) / "data";
    std::filesystem::copy_file(data / "STARS.DAT", work.path() / "STARS.DAT");
    std::filesystem::copy_file(data / "SETUP", work.path() / "SETUP");

    SoakBackend backend(CyclesWanted());
    const int exitCode = RunProgram(backend, work.path());

    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(backend.cycles(), CyclesWanted());
    EXPECT_EQ(backend.mismatches(), 0) << backend.firstMismatch();
    EXPECT_NE(backend.firstName().find("The selected star is"), std::string::npos) << backend.firstName();

    const auto& start = backend.sampled();
    const auto& end = backend.sampledAtTheEnd();
    const long long residentGrowth = static_cast<long long>(end.resident) - static_cast<long long>(start.resident);
    const long long allocatedGrowth = static_cast<long long>(end.allocated) - static_cast<long long>(start.allocated);
    std::printf(
        "[ figures  ] %d cycles: resident %zu KB at cycle %d, %zu KB at the end; "
        "allocated %zu KB, then %zu KB\n",
        backend.cycles(), start.resident / 1024, backend.sampleCycle(), end.resident / 1024, start.allocated / 1024,
        end.allocated / 1024);
    // A byte kept per cycle would show as ten kilobytes here.
    EXPECT_LE(allocatedGrowth, 4 * 1024) << "the program holds more at the end than at cycle " << backend.sampleCycle();
    EXPECT_LE(residentGrowth, 1024 * 1024) << "the resident set grew";
}

}  // namespace
}  // namespace starchart::testing
