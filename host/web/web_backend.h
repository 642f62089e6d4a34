#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/machine.h"

namespace starchart {

// The program on a web page: the screen goes to the page's canvas, the page's keys, mouse
// and touches come back as input. The page itself (host/web/page) owns the buttons, the
// files and the canvas's size; this is the program's side of it.
class WebBackend : public Backend {
public:
    // Tells the page where the parts of an event go.
    WebBackend();

    void present(const VideoMemory& video) override;
    std::optional<InputEvent> waitForInput(std::chrono::milliseconds timeout) override;
    // A page always has a pointer: a mouse, or a finger that the page turns into one.
    bool hasPointer() const override { return true; }
    void programEnded(const VideoMemory& video, int exitCode, bool runError) override;
    // What the start-up options chose (the place taken, tonight's time) goes to the page's
    // status line.
    void announce(std::string_view line) override { tell(std::string(line)); }

    // Fills the program's directory in the browser for the next run (the user's own files
    // where there are any, the bundled ones for the rest) and returns it.
    std::filesystem::path prepareDirectory();
    // After the program has ended: waits until the page asks for it to start again.
    void waitForStartAgain();
    // Whether the last run ended because its start-up settings were refused (exit code 2
    // without a run-time error): the page then shows no end, for the caller starts again.
    bool startRefused() const { return startRefused_; }
    // The query of the page's address as the page hands it over, with "here" turned into
    // the device's position where the browser gave one.
    std::string addressQuery() const;
    // A line for the page's status, below what it says already.
    void tell(const std::string& line);

private:
    // Handles what the page asks of the program's side itself (a PNG of the screen);
    // returns the event for the program, if the page's event was one.
    std::optional<InputEvent> take(const struct PageEvent& event);
    void savePicture();

    VideoMemory shown_;
    std::vector<std::uint8_t> rgba_;
    std::chrono::steady_clock::time_point lastYield_{};
    bool startRefused_ = false;
};

}  // namespace starchart
