/*
 * Puts the terminal into raw mode on the alternate screen and gives it back however the program
 * ends or stops. Open fills the file-wide shared state, installs the signal handlers and then
 * enters; the handlers use that state to restore the terminal, or write a one-letter reason into a
 * pipe. wait polls that pipe together with standard input and turns what it finds into a Wake
 * value, after which the caller reads input or redraws. The active flag tells whether the terminal
 * is currently taken, so restoring twice does nothing and output after restoring is dropped.
 */
#include "host/terminal/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace starchart {

namespace {

constexpr int kInput = STDIN_FILENO;
constexpr int kOutput = STDOUT_FILENO;

constexpr std::string_view kEnter =
    "\x1B[?1049h"  // the alternate screen
    "\x1B[?7l"     // no autowrap: the last column never pushes the screen up
    "\x1B[?25l"    // the cursor hidden
    "\x1B[0m\x1B[H\x1B[2J";
// Ending synchronised output comes first, so that a frame cut off midway does not hold back what
// follows. Leaving the alternate screen comes last, after the modes are reset.
constexpr std::string_view kLeave =
    "\x1B[?2026l\x1B[0m"
    "\x1B[?1016l\x1B[?1006l\x1B[?1003l\x1B[?1002l\x1B[?1000l"  // mouse reporting off
    "\x1B[?25h\x1B[?7h"
    "\x1B[?1049l";

constexpr std::array kCloseSignals{SIGTERM, SIGHUP, SIGINT, SIGQUIT};
// Every other signal whose default action ends the program: the crashes, and those anyone
// may send. Each gives the terminal back, then ends the program as it would have.
constexpr std::array kEndingSignals{SIGSEGV, SIGBUS,    SIGFPE,  SIGILL,  SIGABRT, SIGTRAP,   SIGSYS, SIGUSR1, SIGUSR2,
                                    SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGPWR,  SIGSTKFLT, SIGIO,  SIGPIPE};

// What the signal handlers need, kept where they can reach it without allocating.
struct SharedState {
    termios saved{};
    termios raw{};
    volatile std::sig_atomic_t active = 0;      // the terminal is in our modes now
    volatile std::sig_atomic_t closeAsked = 0;  // a first SIGTERM, SIGHUP or SIGINT came
    // The write end of the session's wakePipe_, or -1 when no session can be woken.
    volatile std::sig_atomic_t wakeWrite = -1;
    // Holds kEnter and any mouse modes added later, so that resuming after a stop asks for the
    // same modes again.
    std::array<char, 256> enter{};
    std::size_t enterLength = 0;
    std::array<char, 512> farewell{};  // extra bytes, then kLeave
    std::size_t farewellLength = 0;
    // Lets Open refuse a second session while one holds the terminal.
    bool open = false;
};
SharedState shared;

// The actions the session replaced, by signal number, to put back as it ends.
struct SavedAction {
    bool saved = false;
    struct sigaction action {};
};
std::array<SavedAction, NSIG> savedActions{};

// Carries on after partial writes and interruptions. When the descriptor would block, it waits up
// to 100 ms for room and tries again, as often as it takes.
void WriteAll(int fd, const char* data, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, data, length);
        if (written > 0) {
            data += written;
            length -= static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EAGAIN) {
            pollfd out{fd, POLLOUT, 0};
            ::poll(&out, 1, 100);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else {
            return;  // the terminal is gone: nothing more to tell it
        }
    }
}

// Both run inside signal handlers: only async-signal-safe calls.
void RestoreNow() {
    if (!shared.active) return;
    // Cleared before anything is written, so that a handler interrupting this call, or a later
    // call at exit, does not restore a second time.
    shared.active = 0;
    // The extra bytes go out while the alternate screen is still up; kLeave then switches away
    // from it.
    WriteAll(kOutput, shared.farewell.data(), shared.farewellLength);
    WriteAll(kOutput, kLeave.data(), kLeave.size());
    // Flushing drops mouse reports still on their way, which would land in the shell.
    ::tcsetattr(kInput, TCSAFLUSH, &shared.saved);
}

void EnterNow() {
    ::tcsetattr(kInput, TCSANOW, &shared.raw);
    WriteAll(kOutput, shared.enter.data(), shared.enterLength);
    shared.active = 1;
}

// Runs in handlers, which may interrupt code about to look at errno, so errno is put back. The
// pipe does not block: when it is full the byte is lost, but those already in it still wake
// poll().
void Wake(char reason) {
    const int savedErrno = errno;
    if (shared.wakeWrite >= 0) {
        [[maybe_unused]] ssize_t ignored = ::write(shared.wakeWrite, &reason, 1);
    }
    errno = savedErrno;
}

// A signal is blocked while its own handler runs, so it must be unblocked for raise() to act here
// and not after the handler returns. For SIGTSTP the call returns once the program is continued.
void RaiseWithDefaultAction(int signalNumber) {
    ::signal(signalNumber, SIG_DFL);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signalNumber);
    ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    ::raise(signalNumber);
}

void OnResize(int) { Wake('W'); }

void OnClose(int signalNumber) {
    // The flag is common to all the close signals: a SIGTERM followed by a SIGINT counts as asking
    // twice.
    if (shared.closeAsked) {  // asked twice: the program is not listening, end now
        RestoreNow();
        RaiseWithDefaultAction(signalNumber);
        return;
    }
    shared.closeAsked = 1;
    Wake('C');
}

void OnEnding(int signalNumber) {
    RestoreNow();
    RaiseWithDefaultAction(signalNumber);
}

void OnStop(int);

void InstallHandler(int signalNumber, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    SavedAction& saved = savedActions[static_cast<std::size_t>(signalNumber)];
    // Only an action that was really replaced is marked saved, so UninstallHandlers leaves the
    // others alone.
    saved.saved = ::sigaction(signalNumber, &action, &saved.action) == 0;
}

void OnStop(int) {
    const int savedErrno = errno;
    // Remembered because RestoreNow clears the flag. A program stopped after restore() must not
    // take the terminal again when it continues.
    const bool wasActive = shared.active;
    RestoreNow();
    RaiseWithDefaultAction(SIGTSTP);  // stops here until SIGCONT
    // RaiseWithDefaultAction left SIGTSTP at its default, so the handler is set again for the next
    // stop. InstallHandler would not do here: it would record that default over the action saved
    // when the session opened.
    struct sigaction action {};
    action.sa_handler = OnStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTSTP, &action, nullptr);
    if (wasActive) {
        EnterNow();
        // The alternate screen comes back blank, so wait must report Resumed for the caller to
        // redraw.
        Wake('R');
    }
    errno = savedErrno;
}

void InstallHandlers() {
    InstallHandler(SIGWINCH, OnResize, SA_RESTART);
    InstallHandler(SIGTSTP, OnStop, SA_RESTART);
    // Not restarted: a read that may never end (STARS.DAT a FIFO) returns, and the program
    // looks at the request.
    for (int signalNumber : kCloseSignals) InstallHandler(signalNumber, OnClose, 0);
    for (int signalNumber : kEndingSignals) InstallHandler(signalNumber, OnEnding, SA_RESTART);
    // The real-time signals, none of which the C++ runtime or the program use.
    for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) {
        InstallHandler(signalNumber, OnEnding, SA_RESTART);
    }
}

void UninstallHandlers() {
    for (std::size_t signalNumber = 1; signalNumber < savedActions.size(); ++signalNumber) {
        SavedAction& saved = savedActions[signalNumber];
        if (saved.saved) ::sigaction(static_cast<int>(signalNumber), &saved.action, nullptr);
        // Clearing the entry keeps a later call from putting back the same action twice.
        saved = {};
    }
}

// Changes the shared byte buffers with the signals that read them held off.
template <typename Change>
void WithSignalsHeld(Change change) {
    // Signals that come during the change stay pending and are delivered when the old mask
    // returns. Putting back the previous mask, not an empty one, keeps blocked what the caller had
    // blocked.
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &previous);
    change();
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void Append(std::array<char, 256>& buffer, std::size_t& length, std::string_view bytes) {
    // Bytes that do not fit are cut off: with 250 of the 256 used, only the first 6 of a longer
    // sequence are kept.
    const std::size_t room = std::min(bytes.size(), buffer.size() - length);
    std::memcpy(buffer.data() + length, bytes.data(), room);
    length += room;
}

// Covers exit() being called while a session still holds the terminal.
void RestoreAtExit() { RestoreNow(); }

}  // namespace

// Every failure returns nullptr with the reason in whyNot, before any terminal setting has been
// changed.
std::unique_ptr<TerminalSession> TerminalSession::Open(std::string& whyNot) {
    if (!::isatty(kInput) || !::isatty(kOutput)) {
        whyNot = "standard input and output are not a terminal";
        return nullptr;
    }
    if (shared.open) {
        whyNot = "the terminal is already taken";
        return nullptr;
    }
    termios saved{};
    if (::tcgetattr(kInput, &saved) != 0) {
        whyNot = std::string("cannot read the terminal's settings: ") + std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<TerminalSession> session(new TerminalSession());
    // Non-blocking at both ends: a handler must never hang on a full pipe, and the loop in wait
    // that empties it ends when read() finds nothing more. Close-on-exec keeps the pipe out of
    // programs started from here.
    if (::pipe2(session->wakePipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        whyNot = std::string("cannot make a pipe: ") + std::strerror(errno);
        return nullptr;
    }

    // Bytes arrive as typed, without echo or line editing: Enter stays a carriage return, and
    // Ctrl-C is a byte to decode, not a SIGINT. Without OPOST a line feed no longer returns to the
    // first column by itself.
    termios raw = saved;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    // read() returns as soon as one byte is there and does not wait for more.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;

    // An exit hook cannot be taken back, so it is registered once per process, however many
    // sessions are opened.
    static bool exitHookRegistered = false;
    if (!exitHookRegistered) {
        std::atexit(RestoreAtExit);
        exitHookRegistered = true;
    }
    // The handlers read these fields, so they are filled before InstallHandlers runs. Resetting
    // both lengths drops the mouse modes and farewell bytes of an earlier session.
    WithSignalsHeld([&] {
        shared.saved = saved;
        shared.raw = raw;
        shared.closeAsked = 0;
        shared.enterLength = 0;
        Append(shared.enter, shared.enterLength, kEnter);
        shared.farewellLength = 0;
        shared.wakeWrite = session->wakePipe_[1];
        shared.open = true;
    });
    InstallHandlers();
    EnterNow();
    return session;
}

// The order matters: the terminal is given back while the handlers still guard it, and the
// handlers are gone before the pipe they write to is closed.
TerminalSession::~TerminalSession() {
    restore();
    UninstallHandlers();
    WithSignalsHeld([] {
        shared.wakeWrite = -1;
        shared.open = false;
    });
    ::close(wakePipe_[0]);
    ::close(wakePipe_[1]);
}

void TerminalSession::restore() {
    // With signals held, no handler can break into the middle of restoring, such as a stop that
    // would leave it half done.
    WithSignalsHeld([] { RestoreNow(); });
}

void TerminalSession::write(std::string_view bytes) {
    if (!shared.active) return;  // given back already: draw nothing over the shell
    WriteAll(kOutput, bytes.data(), bytes.size());
}

TerminalSession::Wake TerminalSession::wait(std::chrono::milliseconds timeout) {
    // A fixed deadline, so that interruptions and early wakes do not lengthen the wait. Even a
    // timeout of 0 polls once and reports input that is already there.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        if (shared.closeAsked) return Wake::CloseAsked;
        // Rounded up: poll() counts whole milliseconds, and waking early would spin.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // A negative timeout would make poll() wait for ever, so a deadline just passed becomes 0.
        // A wait too long for an int is cut, and the loop goes round for the rest.
        const int pollTimeout = static_cast<int>(
            std::clamp<long long>(left.count(), 0, std::numeric_limits<int>::max()));
        std::array<pollfd, 2> watched{{{kInput, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}}};
        const int ready = ::poll(watched.data(), watched.size(), pollTimeout);
        if (ready < 0 && errno == EINTR) continue;
        // The pipe is looked at before the input, so a close request or a resize is reported ahead
        // of waiting keys.
        if (watched[1].revents & POLLIN) {
            std::array<char, 64> reasons{};
            bool resumed = false;
            bool resized = false;
            bool woken = false;
            // Empties the pipe, so that many resizes in a row give one answer. 'C' is not looked
            // for, since closeAsked already records it.
            for (ssize_t got; (got = ::read(wakePipe_[0], reasons.data(), reasons.size())) > 0;) {
                for (ssize_t i = 0; i < got; ++i) {
                    resumed = resumed || reasons[i] == 'R';
                    resized = resized || reasons[i] == 'W';
                    woken = woken || reasons[i] == 'E';
                }
            }
            if (shared.closeAsked) return Wake::CloseAsked;
            // One answer is given for everything read. Resumed may stand for a resize too, because
            // TerminalBackend asks for the size again and redraws on either.
            if (resumed) return Wake::Resumed;
            if (resized) return Wake::Resized;
            if (woken) return Wake::Woken;
        }
        // A hang-up or error counts as input: the read that follows then tells the caller that the
        // terminal is gone.
        if (watched[0].revents & (POLLIN | POLLHUP | POLLERR)) return Wake::Input;
        if (ready <= 0 && std::chrono::steady_clock::now() >= deadline) return Wake::Timeout;
    }
}

// The byte stays in the pipe until it is read, so a wake sent before wait is called still ends
// that wait.
void TerminalSession::wake() {
    const char reason = 'E';
    [[maybe_unused]] const ssize_t ignored = ::write(wakePipe_[1], &reason, 1);
}

long TerminalSession::read(char* buffer, std::size_t capacity) {
    while (true) {
        const ssize_t got = ::read(kInput, buffer, capacity);
        if (got >= 0) return static_cast<long>(got);
        if (errno == EINTR) continue;
        // -1 means nothing to read just now, while 0, for end of input or any other error, means
        // the terminal is gone. TerminalBackend closes on 0 and carries on after -1.
        return errno == EAGAIN ? -1 : 0;
    }
}

TerminalSize TerminalSession::size() const {
    winsize window{};
    // Keeps its default of 80x25 with an unknown cell size when the terminal gives no usable
    // answer.
    TerminalSize size;
    if (::ioctl(kOutput, TIOCGWINSZ, &window) == 0 && window.ws_col > 0 && window.ws_row > 0) {
        size.columns = window.ws_col;
        size.rows = window.ws_row;
        if (window.ws_xpixel > 0 && window.ws_ypixel > 0) {
            // Whole pixels only: 1925 pixels over 240 columns give a cell width of 8.
            size.cellWidth = window.ws_xpixel / window.ws_col;
            size.cellHeight = window.ws_ypixel / window.ws_row;
        }
    }
    return BoundTerminalSize(size);
}

void TerminalSession::enableMouse(bool inPixels) {
    const std::string_view sequence = inPixels ? "\x1B[?1000h\x1B[?1003h\x1B[?1006h\x1B[?1016h"
                                               : "\x1B[?1000h\x1B[?1003h\x1B[?1006h";
    // Recorded as well as sent, since kLeave turns mouse reporting off at a stop and EnterNow must
    // turn it on again.
    WithSignalsHeld([&] { Append(shared.enter, shared.enterLength, sequence); });
    write(sequence);
}

void TerminalSession::addToFarewell(std::string_view bytes) {
    WithSignalsHeld([&] {
        // Bytes beyond the 512 the buffer holds are left out, so a sequence added late may be cut
        // short.
        const std::size_t room = std::min(bytes.size(), shared.farewell.size() - shared.farewellLength);
        std::memcpy(shared.farewell.data() + shared.farewellLength, bytes.data(), room);
        shared.farewellLength += room;
    });
}

}  // namespace starchart
