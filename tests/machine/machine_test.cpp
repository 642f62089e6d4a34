#include <chrono>
#include <deque>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "machine/keyboard.h"
#include "machine/machine.h"
#include "machine/program_end.h"
#include "tests/machine/machine_rig.h"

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

// A backend that hands out the events it is given, one a wait, and notes each wait's timeout.
class RecordingBackend : public Backend {
public:
    void present(const VideoMemory&) override { ++presents; }
    std::optional<InputEvent> waitForInput(milliseconds timeout) override {
        timeouts.push_back(timeout);
        if (events.empty()) return std::nullopt;
        const InputEvent event = events.front();
        events.pop_front();
        return event;
    }
    bool hasPointer() const override { return true; }
    std::deque<InputEvent> events;
    std::vector<milliseconds> timeouts;
    int presents = 0;
};

// A polling loop that keeps finding nothing goes to sleep until the next event; whatever
// comes in or is written wakes the polling again, and no event is lost or reordered.
TEST(Machine, APollingLoopThatFindsNothingWaitsForTheNextEvent) {
    RecordingBackend backend;
    Machine machine(&backend);
    machine.idleAfter = milliseconds(0);
    const auto poll = [&](int times) {
        for (int i = 0; i < times; ++i) machine.pumpInput(milliseconds(i % 2 == 0 ? 8 : 0));
    };
    poll(Machine::kEmptyWaitsBeforeIdle);
    for (const milliseconds timeout : backend.timeouts) EXPECT_LE(timeout, milliseconds(8));
    poll(1);
    EXPECT_EQ(backend.timeouts.back(), Machine::kIdleWait);

    // An event comes: the next waits poll again, until they have found nothing long enough.
    backend.events = {MouseEvent{1, 40, 50}, KeyEvent{'a', 0x1E}};
    poll(2);
    EXPECT_EQ(machine.mouse, (MouseEvent{1, 40, 50}));
    ASSERT_EQ(machine.keyBuffer.size(), 1u);
    EXPECT_EQ(machine.keyBuffer.front(), (KeyEvent{'a', 0x1E}));
    backend.timeouts.clear();
    poll(Machine::kEmptyWaitsBeforeIdle);
    for (const milliseconds timeout : backend.timeouts) EXPECT_LE(timeout, milliseconds(8));

    // A write to the screen counts as something happening, and is shown before the sleep.
    machine.touch();
    backend.timeouts.clear();
    const int presents = backend.presents;
    poll(Machine::kEmptyWaitsBeforeIdle + 1);
    EXPECT_EQ(backend.timeouts.back(), Machine::kIdleWait);
    EXPECT_LT(backend.timeouts[backend.timeouts.size() - 2], Machine::kIdleWait);
    EXPECT_EQ(backend.presents, presents + 1);
}

// Polls that find nothing for a short while stay polls: a quick tap a backend holds for a
// few reads, or a caller that polls a set number of times, still sees each poll return.
TEST(Machine, ABriefQuietSpellKeepsPolling) {
    RecordingBackend backend;
    Machine machine(&backend);
    machine.idleAfter = std::chrono::hours(1);
    for (int i = 0; i < 50; ++i) machine.pumpInput(milliseconds(0));
    for (const milliseconds timeout : backend.timeouts) EXPECT_EQ(timeout, milliseconds(0));
}

// Looking for a break while the program works (a long file read on a busy machine) is no
// polling loop: however long it goes on, it never waits, and a key typed meanwhile is kept.
TEST(Machine, LookingForABreakWhileWorkingNeverSleeps) {
    RecordingBackend backend;
    Machine machine(&backend);
    machine.idleAfter = milliseconds(0);
    for (int i = 0; i < 5 * Machine::kEmptyWaitsBeforeIdle; ++i) TakeInterruptions(machine);
    for (const milliseconds timeout : backend.timeouts) EXPECT_EQ(timeout, milliseconds(0));
    backend.events = {KeyEvent{'a', 0x1E}};
    TakeInterruptions(machine);
    ASSERT_EQ(machine.keyBuffer.size(), 1u);
    // The program's own polling afterwards still goes idle as it always did.
    backend.timeouts.clear();
    for (int i = 0; i <= Machine::kEmptyWaitsBeforeIdle; ++i) machine.pumpInput(milliseconds(0));
    EXPECT_EQ(backend.timeouts.back(), Machine::kIdleWait);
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

// What runs beside the program takes the keys it asks for, and sees every wait end.
class TakingCompanion : public Companion {
public:
    bool takeKey(Machine&, const KeyEvent& key) override {
        taken.push_back(key);
        return key.scanCode == 0x92;
    }
    void refresh(Machine& machine) override {
        ++refreshes;
        machine.video.layer.reticle = PagePoint{1, 2};
    }
    std::vector<KeyEvent> taken;
    int refreshes = 0;
};

TEST(Machine, ACompanionTakesItsKeysBeforeTheProgramAndTheProgramNeverSeesCodesAboveItsRead) {
    for (const bool withCompanion : {false, true}) {
        SCOPED_TRACE(withCompanion);
        auto rig = MakeRig(Script().extended(0x92).extended(0x93).key('A'));
        TakingCompanion companion;
        if (withCompanion) rig->machine.companion = &companion;
        for (int i = 0; i < 3; ++i) rig->machine.pumpInput(std::chrono::milliseconds(0));
        // Ctrl+Insert and Ctrl+Delete are dropped for the program either way; "A" comes.
        ASSERT_EQ(rig->machine.keyBuffer.size(), 1u);
        EXPECT_EQ(rig->machine.keyBuffer.front().character, 'A');
        if (withCompanion) {
            EXPECT_EQ(companion.taken.size(), 3u);
            EXPECT_EQ(companion.refreshes, 3);
            EXPECT_TRUE(rig->machine.video.layer.reticle);
        }
    }
}

}  // namespace
}  // namespace starchart
