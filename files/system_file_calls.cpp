/*
 * Hands out one constant table of the open, read and close system calls, and a poll-based wait for
 * use before a read that could block.
 */
#include "files/system_file_calls.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace starchart {

namespace {

int OpenForReading(const char* path) { return ::open(path, O_RDONLY | O_CLOEXEC); }
long ReadSome(int descriptor, void* buffer, std::size_t count) { return ::read(descriptor, buffer, count); }
int Close(int descriptor) { return ::close(descriptor); }

}  // namespace

const HostFileCalls& SystemFileCalls() {
    static constexpr HostFileCalls kCalls{OpenForReading, ReadSome, Close};
    return kCalls;
}

bool WaitUntilReadable(int descriptor, std::chrono::milliseconds timeout) {
    pollfd watched{descriptor, POLLIN, 0};
    // Zero (time ran out) and -1 (poll failed) both come back as false.
    const int ready = ::poll(&watched, 1, static_cast<int>(timeout.count()));
    // Interrupted: the caller looks at why, then waits again.
    return ready > 0;
}

}  // namespace starchart
