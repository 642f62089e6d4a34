#pragma once

#include <memory>
#include <string>

#include "machine/machine.h"

namespace starchart {

// Opens the desktop window. Returns nothing, with the reason in whyNot, when no display
// can be opened.
std::unique_ptr<Backend> OpenSdlBackend(std::string& whyNot);

}  // namespace starchart
