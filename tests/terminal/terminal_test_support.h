/*
 * Turns a decoded input into short text by letting std::visit pick the branch for the type the
 * variant holds, so that tests can compare unlike inputs as strings.
 */
#pragma once

#include <cstdio>
#include <string>
#include <type_traits>
#include <variant>

#include "host/terminal/input_decoder.h"

namespace starchart {

// A readable form of a decoded input, so tables of cases compare and print plainly.
inline std::string DescribeInput(const TerminalInput& input) {
    return std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            // Large enough for the longest text written into it: a released mouse report with
            // three int values of 11 characters each needs 54 bytes with its final zero.
            char text[96];
            if constexpr (std::is_same_v<T, IgnoredInput>) {
                return "ignored";
            } else if constexpr (std::is_same_v<T, KeyEvent>) {
                std::snprintf(text, sizeof text, "key %02X %02X", value.character, value.scanCode);
                return text;
            } else if constexpr (std::is_same_v<T, BreakEvent>) {
                return "break";
            } else if constexpr (std::is_same_v<T, TerminalMouseReport>) {
                std::snprintf(text, sizeof text, "mouse %d at %d,%d%s", value.code, value.x, value.y,
                              value.released ? " released" : "");
                return text;
            } else if constexpr (std::is_same_v<T, DeviceAttributesReply>) {
                std::string description = "device attributes";
                for (int attribute : value.attributes) description += " " + std::to_string(attribute);
                return description;
            } else if constexpr (std::is_same_v<T, KittyGraphicsReply>) {
                return value.ok ? "kitty ok" : "kitty refused";
            } else if constexpr (std::is_same_v<T, CellSizeReply>) {
                // Width comes first here, though the reply is built height first:
                // CellSizeReply{20, 10} reads "cell 10x20".
                std::snprintf(text, sizeof text, "cell %dx%d", value.width, value.height);
                return text;
            } else {
                // Takes whatever type is left, which is ModeReply. A type newly added to the
                // variant needs its own branch above, or it fails to compile here unless it has
                // mode and state.
                std::snprintf(text, sizeof text, "mode %d state %d", value.mode, value.state);
                return text;
            }
        },
        input);
}

}  // namespace starchart
