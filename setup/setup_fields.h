#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/fixed_text.h"

namespace starchart {

// The eight setup fields, each in a slot of its capacity: the texts themselves
// (SetupFields), or, for the start-up options, texts still to be typed in.
template <template <std::size_t> class Slot>
struct SetupFieldsOf {
    Slot<4> latitudeText;
    Slot<5> longitudeText;
    Slot<8> dateText;
    Slot<8> timeText;
    Slot<3> zoneText;
    Slot<5> azimuthText;
    Slot<4> altitudeText;
    Slot<4> zoomText;
    friend bool operator==(const SetupFieldsOf&, const SetupFieldsOf&) = default;
};

// The observer setup as the user sees and edits it, and as SETUP stores it, one text a line.
using SetupFields = SetupFieldsOf<FixedText>;

// The capacity of a field: CapacityOf(&SetupFields::zoomText) is 4.
template <std::size_t Capacity>
constexpr std::size_t CapacityOf(FixedText<Capacity> SetupFields::*) {
    return Capacity;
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

// Each reads its field, writes its numbers and writes the canonical text back.
void NormaliseLatitude(SetupFields& fields, ObserverValues& values);
void NormaliseLongitude(SetupFields& fields, ObserverValues& values);
void NormaliseDate(SetupFields& fields, ObserverValues& values);
void NormaliseTime(SetupFields& fields, ObserverValues& values);
void NormaliseTimeZone(SetupFields& fields, ObserverValues& values);  // reads zoneHours too
void NormaliseAzimuth(SetupFields& fields, ObserverValues& values);
void NormaliseAltitude(SetupFields& fields, ObserverValues& values);
void NormaliseZoom(SetupFields& fields, ObserverValues& values);

// What the program knows of a field besides its text: its menu item (1 to 8, also its line
// in SETUP), the name and typing hint the menu shows, and its normaliser.
struct SetupField {
    std::uint8_t item;
    std::string_view name;
    std::string_view mask;
    void (*normalise)(SetupFields&, ObserverValues&);
};

// The one table of the fields, in field order, which is the menu's, SETUP's and the
// normalisers': calls visit(field, slot...) with the field's slot of each of the given
// SetupFieldsOf. A field more, or another order, is an edit here and in SetupFieldsOf.
template <typename Visit, typename... Fields>
constexpr void ForEachField(Visit&& visit, Fields&... fields) {
    std::uint8_t item = 0;
    visit(SetupField{++item, "latitude", "NN.N", NormaliseLatitude}, fields.latitudeText...);
    visit(SetupField{++item, "longitude", "NNN.N", NormaliseLongitude}, fields.longitudeText...);
    visit(SetupField{++item, "date", "MM/DD/YY", NormaliseDate}, fields.dateText...);
    visit(SetupField{++item, "time", "HH:MM XM", NormaliseTime}, fields.timeText...);
    visit(SetupField{++item, "time zone", "AAA", NormaliseTimeZone}, fields.zoneText...);
    visit(SetupField{++item, "azimuth", "NNN.N", NormaliseAzimuth}, fields.azimuthText...);
    visit(SetupField{++item, "altitude", "NN.N", NormaliseAltitude}, fields.altitudeText...);
    visit(SetupField{++item, "zoom", "NN.N", NormaliseZoom}, fields.zoomText...);
}

inline constexpr std::size_t kFieldCount = [] {
    std::size_t count = 0;
    ForEachField([&](const SetupField&) { ++count; });
    return count;
}();

// The texts in field order: menu items 1 to 8, SETUP lines 1 to 8.
inline std::array<std::string_view, kFieldCount> FieldTexts(const SetupFields& fields) {
    std::array<std::string_view, kFieldCount> texts;
    ForEachField([&](const SetupField& field, const auto& text) { texts[field.item - 1] = text.view(); }, fields);
    return texts;
}

// The fields holding texts given in field order, each cut to its field's capacity.
inline SetupFields SetupFieldsFrom(const std::array<std::string, kFieldCount>& texts) {
    SetupFields fields;
    ForEachField([&](const SetupField& field, auto& text) { text = texts[field.item - 1]; }, fields);
    return fields;
}

// The year a setup's year stands for: it has two digits (FAITHFUL.md, "Two-digit years"),
// 50 to 99 are 1950 to 1999 and 00 to 49 are 2000 to 2049 (a negative year counts back from
// 2000). Every place that turns a setup's year into a calendar year, or back, goes by these.
inline constexpr int kFirstSetupYear = 1950, kLastSetupYear = 2049;
inline constexpr int FullYear(int setupYear) { return setupYear >= 50 ? 1900 + setupYear : 2000 + setupYear; }

}  // namespace starchart
