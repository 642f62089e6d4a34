#pragma once

#include <string_view>

#include "host/terminal/chart_pictures.h"
#include "host/terminal/input_decoder.h"

namespace starchart {

// What the terminal said it can do.
struct TerminalAbilities {
    PixelProtocol pixels = PixelProtocol::None;
    bool mouseInPixels = false;  // reports SGR mouse positions in pixels (mode 1016)
    int cellWidth = 0;           // pixels, 0 when it did not say
    int cellHeight = 0;
};

// The questions asked at start-up, answered (or silently ignored) in this order: the
// kitty graphics protocol, the cell size in pixels, pixel mouse positions, and last the
// primary device attributes, which every terminal of the VT100 family answers (4 among
// them: sixel graphics). Its answer ends the wait.
inline constexpr std::string_view kAbilityQuestions =
    "\x1B_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1B\\"
    "\x1B[16t"
    "\x1B[?1016$p"
    "\x1B[c";

// Collects the answers to kAbilityQuestions.
class AbilityAnswers {
public:
    void take(const TerminalInput& input);
    // The device attributes came: every other answer came before them or never comes.
    bool complete() const { return complete_; }
    const TerminalAbilities& abilities() const { return abilities_; }

private:
    TerminalAbilities abilities_;
    bool kitty_ = false;
    bool complete_ = false;
};

// Whether the terminal named by TERM speaks xterm's mouse reporting. The protocol has no
// question to ask, so the name decides: the xterm family and the terminals that copy it.
bool TerminalReportsMouse(std::string_view term);

}  // namespace starchart
