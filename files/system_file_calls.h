#pragma once

#include <chrono>

#include "machine/file_access.h"

namespace starchart {

// The program's file calls on this host's files: the system calls themselves. A name is
// opened as given, relative to the current directory, never made absolute.
const HostFileCalls& SystemFileCalls();

// Waits at most timeout until descriptor has something to read (or its end, or an error);
// false when the time ran out. A read of a FIFO that sends nothing waits in here in short
// steps, so that the program can look at its keys in between.
bool WaitUntilReadable(int descriptor, std::chrono::milliseconds timeout);

// How long one such step lasts.
inline constexpr std::chrono::milliseconds kReadableWaitStep{100};

}  // namespace starchart
