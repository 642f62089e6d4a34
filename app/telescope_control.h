#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/program_state.h"
#include "machine/machine.h"
#include "telescope/telescope_link.h"

namespace starchart {

// The telescope beside the program (--telescope): its reticle in the screen's layer over the
// chart, kept where the mount points; Ctrl+Insert in crosshair mode or on a name screen sends it
// to what the crosshairs name, Ctrl+Delete stops it, on every screen. Both keys are codes the
// program's keyboard read drops, so it never sees them.
class TelescopeControl final : public Companion {
public:
    // What it has to say goes to the backend's announce().
    TelescopeControl(std::unique_ptr<TelescopeLink> link, const ProgramState& state, Backend& backend);
    // A telescope asked for that could not be reached (whyNot says why): the keys still say
    // so, for a screen that hides what was written before it took over.
    TelescopeControl(std::string whyNot, const ProgramState& state, Backend& backend);
    ~TelescopeControl() override;

    bool takeKey(Machine& machine, const KeyEvent& key) override;
    void refresh(Machine& machine) override;

private:
    void goToSelection(Machine& machine);
    void tell(const std::string& line) { backend_.announce(line); }

    std::unique_ptr<TelescopeLink> link_;  // none when it could not be reached
    std::string whyNot_;
    const ProgramState& state_;
    Backend& backend_;
    bool toldLost_ = false;
    std::string goingTo_;  // the target of the go-to under way
    SlewState lastSlew_ = SlewState::None;
};

// The go-to and stop keys: Ctrl+Insert and Ctrl+Delete, behind the zero byte.
inline constexpr std::uint8_t kGoToScanCode = 0x92;
inline constexpr std::uint8_t kStopScanCode = 0x93;

}  // namespace starchart
