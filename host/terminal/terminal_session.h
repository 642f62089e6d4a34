#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "host/terminal/screen_layout.h"

namespace starchart {

// The controlling terminal taken over: raw mode (no echo, no line editing, no signals from
// keys, so Ctrl+C arrives as 03h), the alternate screen, no autowrap, a hidden cursor.
// Everything is given back on every way out: the destructor, exit(), SIGTERM, SIGHUP,
// SIGINT and SIGQUIT (the first one asks to close, a second one ends at once), Ctrl+Z from
// outside (SIGTSTP, taken up again on SIGCONT), and every other signal that would end the
// program (crashes, SIGUSR1, SIGALRM, the real-time signals, ...), after which the signal
// is raised again so that the program ends as it would have. Only one session exists at a
// time.
class TerminalSession {
public:
    // Standard input and output must both be the terminal; otherwise nothing, and why.
    static std::unique_ptr<TerminalSession> Open(std::string& whyNot);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Writes all of bytes in one go, waiting while the terminal is slow.
    void write(std::string_view bytes);

    enum class Wake {
        Input,  // bytes are ready to read
        Timeout,
        Resized,     // the window changed size
        Resumed,     // continued after a stop: the screen must be drawn again
        CloseAsked,  // hung up, or asked to terminate
        Woken,       // wake() was called
    };
    // Sleeps until one of the above, at most timeout; burns no CPU meanwhile.
    Wake wait(std::chrono::milliseconds timeout);
    // Ends a wait() in progress, or the next one, with Woken; safe from any thread.
    void wake();
    // Reads what is there after wait() said Input: the number of bytes, 0 when the
    // terminal has gone, -1 when there was nothing after all.
    long read(char* buffer, std::size_t capacity);

    TerminalSize size() const;

    // Turns on mouse reporting (SGR form, every motion; in pixels when asked) until the
    // session ends.
    void enableMouse(bool inPixels);
    // Adds bytes to what is sent as the terminal is given back, before the alternate screen
    // is left (removing pictures, for instance).
    void addToFarewell(std::string_view bytes);

    // Gives the terminal back now: leaves the alternate screen, restores the modes. Safe to
    // call more than once.
    void restore();

private:
    TerminalSession() = default;
    int wakePipe_[2] = {-1, -1};
};

}  // namespace starchart
