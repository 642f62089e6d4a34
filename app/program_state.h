#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/star_table.h"
#include "chart/plotted_table.h"
#include "chart/view_geometry.h"
#include "interaction/crosshair.h"
#include "options/start_settings.h"
#include "overlays/chart_overlays.h"
#include "setup/setup_fields.h"
#include "text/fixed_text.h"

namespace starchart {

// Everything the program keeps for the whole run.
struct ProgramState {
    std::filesystem::path directory;  // where STARS.DAT and SETUP are
    StartSettings start;              // what the command line types in after SETUP is loaded
    // For standard error once the screen is given back: what the settings said once SETUP was
    // loaded, and the chart view's words.
    std::vector<std::string> told;
    StarTable stars;
    ChartOverlays overlays{stars};  // none unless asked for, at start-up or by F5 to F8
    SetupFields fields;
    ObserverValues values;
    ViewGeometry geometry;  // rewritten for every chart
    PlottedTable plotted;   // rewritten for every chart
    CrosshairState crosshair;
    std::uint8_t menuSelection = 1;
    std::uint8_t mousePresent = 0;  // non-zero: the mouse is used
    FixedText<80> blankLine;        // wipes a menu row
    // The live sky (--live): the chart follows the clock until the user goes to the menu,
    // and shows the minute held here.
    bool live = false;
    std::chrono::system_clock::time_point liveMinute{};
};

// Start-up: the blank line, the text screen, the mouse decision, STARS.DAT and SETUP, then
// the command line's settings typed into the fields.
void StartUp(Machine& machine, ProgramState& state);

// Menu and chart in turn until the user quits; then clears the text screen.
void RunMainLoop(Machine& machine, ProgramState& state);

}  // namespace starchart
