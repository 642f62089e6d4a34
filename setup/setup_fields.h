#pragma once

#include <cstdint>

#include "text/fixed_text.h"

namespace starchart {

// The observer setup as the user sees and edits it, and as SETUP stores it, one text a line.
struct SetupFields {
    FixedText<4> latitudeText;
    FixedText<5> longitudeText;
    FixedText<8> dateText;
    FixedText<8> timeText;
    FixedText<3> zoneText;
    FixedText<5> azimuthText;
    FixedText<4> altitudeText;
    FixedText<4> zoomText;
    friend bool operator==(const SetupFields&, const SetupFields&) = default;
};

// The setup as numbers, set only by the normalisers.
struct ObserverValues {
    double latitude = 0;    // degrees, north positive, -90 to 90
    double longitude = 0;   // degrees westward from Greenwich, 0 to below 360
    std::int16_t month = 1;
    std::int16_t day = 1;
    std::int16_t year = 0;  // as typed, two characters at most
    std::int16_t hour = 0;  // 24-hour clock
    std::int16_t minute = 0;
    std::int16_t zoneHours = 0;  // hours the local clock is behind Greenwich; carries over
    double azimuth = 0;     // degrees from north through east, 0 to below 360
    double altitude = 0;    // degrees, 0 to 90
    double zoom = 0.1;      // 0.1 to 10
};

}  // namespace starchart
