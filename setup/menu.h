#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

#include "machine/machine.h"
#include "setup/setup_fields.h"
#include "text/fixed_text.h"

namespace starchart {

// The twelve menu items; item n (1-based) stands on screen row n + 3.
extern const std::array<FixedText<12>, 12> MenuItemNames;
// The typing hints shown in the prompt of items 1 to 8.
extern const std::array<FixedText<8>, kFieldCount> InputMasks;

inline constexpr std::uint8_t kPlotStarsItem = 11;
inline constexpr std::uint8_t kQuitItem = 12;

// The home screen: shows the setup fields and the actions, moves the highlight with the up
// and down arrows and acts on Enter. Fields are edited and normalised in place; "save setup"
// and "reload setup" use setupPath. Returns when "plot stars" or "quit" is chosen, with the
// choice in menuSelection (which also says where the highlight starts).
void RunMenu(Machine& machine, SetupFields& fields, ObserverValues& values, std::uint8_t& menuSelection,
             std::uint8_t mousePresent, const FixedText<80>& blankLine, const std::filesystem::path& setupPath);

}  // namespace starchart
