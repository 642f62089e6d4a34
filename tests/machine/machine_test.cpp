#include <chrono>
#include <optional>

#include <gtest/gtest.h>

#include "machine/machine.h"
#include "machine/program_end.h"

namespace starchart {
namespace {

using std::chrono::milliseconds;

// A backend with a display frame far longer than any test, counting what it is shown.
class SlowDisplay : public Backend {
public:
    void present(const VideoMemory&) override { ++presents; }
    std::optional<InputEvent> waitForInput(milliseconds) override { return std::nullopt; }
    bool hasPointer() const override { return false; }
    milliseconds minimumFrameInterval() const override { return milliseconds(60'000); }
    int presents = 0;
};

TEST(Machine, PollingPresentsAtMostOncePerFrameButAWaitAlwaysShowsTheScreen) {
    SlowDisplay display;
    Machine machine(&display);
    machine.pumpInput(milliseconds(4));
    EXPECT_EQ(display.presents, 1);
    machine.touch();
    machine.pumpInput(milliseconds(4));  // within the frame: not shown yet
    EXPECT_EQ(display.presents, 1);
    machine.pumpInput(milliseconds(60'000));  // a real wait
    EXPECT_EQ(display.presents, 2);
    machine.pumpInput(milliseconds(60'000));  // nothing changed
    EXPECT_EQ(display.presents, 2);
}

TEST(Machine, WithoutABackendNothingCanBeWaitedFor) {
    Machine machine;
    try {
        machine.pumpInput(milliseconds(0));
        FAIL() << "the wait came back";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.kind(), ProgramEnd::Kind::Closed);
        EXPECT_EQ(end.exitCode(), 255);
    }
}

}  // namespace
}  // namespace starchart
