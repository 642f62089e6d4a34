#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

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

// The eight texts in field order: menu items 1 to 8, SETUP lines 1 to 8.
inline std::array<std::string_view, 8> FieldTexts(const SetupFields& fields) {
    return {fields.latitudeText.view(), fields.longitudeText.view(), fields.dateText.view(),
            fields.timeText.view(),     fields.zoneText.view(),      fields.azimuthText.view(),
            fields.altitudeText.view(), fields.zoomText.view()};
}

// The fields holding eight texts given in field order, each cut to its field's capacity.
inline SetupFields SetupFieldsFrom(const std::array<std::string, 8>& texts) {
    SetupFields fields;
    fields.latitudeText = texts[0];
    fields.longitudeText = texts[1];
    fields.dateText = texts[2];
    fields.timeText = texts[3];
    fields.zoneText = texts[4];
    fields.azimuthText = texts[5];
    fields.altitudeText = texts[6];
    fields.zoomText = texts[7];
    return fields;
}

// The setup as numbers, set only by the normalisers.
struct ObserverValues {
    double latitude = 0;   // degrees, north positive, -90 to 90
    double longitude = 0;  // degrees westward from Greenwich, 0 to below 360
    std::int16_t month = 1;
    std::int16_t day = 1;
    std::int16_t year = 0;  // as typed, two characters at most
    std::int16_t hour = 0;  // 24-hour clock
    std::int16_t minute = 0;
    std::int16_t zoneHours = 0;  // hours the local clock is behind Greenwich; carries over
    double azimuth = 0;          // degrees from north through east, 0 to below 360
    double altitude = 0;         // degrees, 0 to 90
    double zoom = 0.1;           // 0.1 to 10
};

}  // namespace starchart
