/*
 * Gathers the terminal's start-up answers into one set of abilities, and decides from the TERM
 * name whether the mouse can be used. Decoded inputs are fed in one at a time, and the device
 * attributes close the collection: the picture protocol is chosen at that moment from what came
 * before, and later inputs are ignored.
 */
#include "host/terminal/terminal_abilities.h"

#include <algorithm>
#include <array>

#include "host/terminal/screen_layout.h"

namespace starchart {

void AbilityAnswers::take(const TerminalInput& input) {
    if (complete_) return;
    if (const auto* kitty = std::get_if<KittyGraphicsReply>(&input)) {
        kitty_ = kitty_ || kitty->ok;
    } else if (const auto* cell = std::get_if<CellSizeReply>(&input)) {
        if (IsPlausibleCellSize(cell->width, cell->height)) {
            abilities_.cellWidth = cell->width;
            abilities_.cellHeight = cell->height;
        }
    } else if (const auto* mode = std::get_if<ModeReply>(&input)) {
        // 1 set, 2 reset, 3 always set: the terminal knows the mode (0 and 4: it does not).
        if (mode->mode == 1016) abilities_.mouseInPixels = mode->state >= 1 && mode->state <= 3;
    } else if (const auto* device = std::get_if<DeviceAttributesReply>(&input)) {
        const bool sixel = std::find(device->attributes.begin(), device->attributes.end(), 4) !=
                           device->attributes.end();
        // Kitty is preferred when both are offered. The choice can be made here because the kitty
        // question is asked before this one.
        abilities_.pixels = kitty_ ? PixelProtocol::Kitty : sixel ? PixelProtocol::Sixel : PixelProtocol::None;
        complete_ = true;
    }
}

bool TerminalReportsMouse(std::string_view term) {
    static constexpr std::array<std::string_view, 17> kFamilies{"xterm",   "screen", "tmux",    "rxvt",    "alacritty",
                                                                "foot",    "kitty",  "wezterm", "st",      "ghostty",
                                                                "contour", "mintty", "putty",   "konsole", "gnome",
                                                                "vte",     "iterm"};
    for (std::string_view family : kFamilies) {
        // The family name must be the whole of TERM or be followed by '-' or '.': "xterm-256color"
        // matches "xterm", but "stterm" does not match "st".
        const bool variant = term.size() > family.size() && (term[family.size()] == '-' || term[family.size()] == '.');
        if (term.starts_with(family) && (term.size() == family.size() || variant)) {
            return true;
        }
    }
    return false;
}

}  // namespace starchart
