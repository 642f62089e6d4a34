#pragma once

#include "machine/file_access.h"

namespace starchart {

// The program's file calls on this host's files: the system calls themselves. A name is
// opened as given, relative to the current directory, never made absolute.
const HostFileCalls& SystemFileCalls();

}  // namespace starchart
