#pragma once

#include <memory>
#include <string>

#include "machine/machine.h"

namespace starchart {

// Takes over the controlling terminal (raw mode, alternate screen). Returns nothing, with
// the reason in whyNot, when standard input and output are not a terminal.
std::unique_ptr<Backend> OpenTerminalBackend(std::string& whyNot);

}  // namespace starchart
