#pragma once

#include <cstdint>

#include "machine/machine.h"

namespace starchart {

// Waits for a key. A pending scan code is returned first; an extended key gives 0 now and
// holds its scan code for the next call. Acts on a pending Ctrl-Break first.
std::uint8_t ReadKeystroke(Machine& machine);

// Whether a key (or a pending scan code) is ready; consumes nothing and does not act on
// Ctrl-Break.
bool IsKeyWaiting(Machine& machine);

// Acts on a pending Ctrl-Break: drops the typed keys, writes "^C" and a line end at the
// cursor and ends the program with exit code 255. Does nothing without one.
void CheckBreak(Machine& machine);

// For reads of a file that may never end (a FIFO, a device): takes in what came from the
// user meanwhile, and acts on a Ctrl-Break, a closed window or a hung-up terminal as the
// next key read would, so that such a read can always be stopped.
void TakeInterruptions(Machine& machine);

}  // namespace starchart
