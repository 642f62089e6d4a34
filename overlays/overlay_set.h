#pragma once

#include <cstdint>

namespace starchart {

// What is drawn over the chart besides the stars, each on request. None is the chart as it
// always was.
struct OverlaySet {
    bool lines = false;    // constellation figures
    bool labels = false;   // constellation names and the bright stars' proper names
    bool compass = false;  // cardinal points on the horizon, altitude marks on the frame
    bool planets = false;  // the Sun, the Moon and the planets
    bool deepSky = false;  // galaxies, clusters and nebulae
    bool grid = false;     // right ascension and declination, the equator and the ecliptic

    bool any() const { return lines || labels || compass || planets || deepSky || grid; }
};

// The chart view's overlay keys: F5 to F8, a zero and then these scan codes. Typed alone they
// are "?", "@", "A" and "B", which the chart view passes over.
inline constexpr std::uint8_t kLinesScanCode = 0x3F;    // F5
inline constexpr std::uint8_t kLabelsScanCode = 0x40;   // F6
inline constexpr std::uint8_t kCompassScanCode = 0x41;  // F7
inline constexpr std::uint8_t kPlanetsScanCode = 0x42;  // F8
// F10 and Alt+G: "D" and a double quote alone, which the chart view passes over as well.
inline constexpr std::uint8_t kDeepSkyScanCode = 0x44;  // F10
inline constexpr std::uint8_t kGridScanCode = 0x22;     // Alt+G

// Turns the overlay of an extended key's scan code on or off; false for a scan code that is
// no overlay's.
inline bool ToggleOverlay(OverlaySet& set, std::uint8_t scanCode) {
    switch (scanCode) {
        case kLinesScanCode: set.lines = !set.lines; return true;
        case kLabelsScanCode: set.labels = !set.labels; return true;
        case kCompassScanCode: set.compass = !set.compass; return true;
        case kPlanetsScanCode: set.planets = !set.planets; return true;
        case kDeepSkyScanCode: set.deepSky = !set.deepSky; return true;
        case kGridScanCode: set.grid = !set.grid; return true;
        default: return false;
    }
}

}  // namespace starchart
