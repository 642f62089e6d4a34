#include "setup/normalisers.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "setup/time_zones.h"
#include "text/number_conversions.h"
#include "text/text_rules.h"

namespace starchart {

namespace {

// Every numeric field is written back with one decimal.
constexpr int kDecimals = 1;

// The shared steps of the five numeric fields: strip the blanks, read the number (0 when it
// is none), pull it to its limits, keep it and write the canonical text back. The text is
// written with the width given, which for the azimuth is narrower than its capacity.
template <std::size_t Capacity, typename Limits>
double NormaliseNumericField(FixedText<Capacity>& field, int width, Limits applyLimits) {
    StripLeadingBlanks(field);
    const double value = applyLimits(ParseReal(field));
    field = FormatFixed(value, width, kDecimals);
    return value;
}

// Out-of-range directions are reset to 0, not wrapped by 360.
// What is typed is held in range, never refused; an angle outside the circle becomes 0,
// not the angle wrapped round (FAITHFUL.md, "The clamps").
double LimitToCircle(double degrees) { return degrees < 0 || degrees >= 360 ? 0 : degrees; }

double Clamp(double value, double low, double high) {
    if (value < low) value = low;
    if (value > high) value = high;
    return value;
}

bool IsLeapYear(std::int16_t year) { return year % 4 == 0; }  // truncating: -4 is, -1 is not

std::int16_t DaysInMonth(std::int16_t month, std::int16_t year) {
    switch (month) {
        case 2: return IsLeapYear(year) ? 29 : 28;
        case 4:
        case 6:
        case 9:
        case 11: return 30;
        default: return 31;
    }
}

// Two digits at least, "0" in front of a single digit.
std::string TwoDigits(int value) {
    std::string digits = FormatInteger(value);
    while (digits.size() < 2) digits.insert(0, 1, '0');
    return digits;
}

}  // namespace

void NormaliseLatitude(SetupFields& fields, ObserverValues& values) {
    values.latitude = NormaliseNumericField(fields.latitudeText, 4, [](double v) { return Clamp(v, -90, 90); });
}

void NormaliseLongitude(SetupFields& fields, ObserverValues& values) {
    values.longitude = NormaliseNumericField(fields.longitudeText, 5, LimitToCircle);
}

void NormaliseAzimuth(SetupFields& fields, ObserverValues& values) {
    values.azimuth = NormaliseNumericField(fields.azimuthText, 4, LimitToCircle);
}

void NormaliseAltitude(SetupFields& fields, ObserverValues& values) {
    values.altitude = NormaliseNumericField(fields.altitudeText, 4, [](double v) { return Clamp(v, 0, 90); });
}

void NormaliseZoom(SetupFields& fields, ObserverValues& values) {
    StripLeadingBlanks(fields.zoomText);
    // A zoom typed as '.5' is read as '0.5'; the "0" takes a place of the four.
    if (!fields.zoomText.empty() && fields.zoomText[0] == '.') {
        fields.zoomText = Join("0", fields.zoomText);
    }
    values.zoom = NormaliseNumericField(fields.zoomText, 4, [](double v) { return Clamp(v, 0.1, 10); });
}

void NormaliseDate(SetupFields& fields, ObserverValues& values) {
    const std::string_view text = fields.dateText;
    const int p = Position('/', text);
    const int q = Position('/', Substring(text, p + 1, 8)) + p;  // q = p without a second "/"

    std::int16_t month = ParseInteger(Substring(text, 1, p - 1));
    if (month < 1) month = 1;
    if (month > 12) month = 12;

    const std::int16_t year = ParseInteger(Substring(text, q + 1, 2));

    std::int16_t day = ParseInteger(Substring(text, p + 1, q - p - 1));
    if (day < 1) day = 1;
    const std::int16_t lastDay = DaysInMonth(month, year);
    if (day > lastDay) day = lastDay;

    values.month = month;
    values.day = day;
    values.year = year;
    fields.dateText = FormatInteger(month) + "/" + FormatInteger(day) + "/" + FormatInteger(year);
}

void NormaliseTime(SetupFields& fields, ObserverValues& values) {
    const std::string_view text = fields.timeText;
    const int p = Position(':', text);
    const int q = Position(' ', text);

    // A negative hour is kept: nothing below limits it.
    std::int16_t hour = ParseInteger(Substring(text, 1, p - 1));
    if (hour > 11) hour = 0;

    std::int16_t minute = ParseInteger(Substring(text, p + 1, q - p - 1));
    if (minute < 0) minute = 0;
    if (minute > 59) minute = 59;

    FixedText<2> marker = Substring(text, q + 1, 2);
    if (marker.view() != "AM" && marker.view() != "PM") marker = hour > 6 ? "PM" : "AM";
    const bool afternoon = marker.view() == "PM";
    if (afternoon) hour = static_cast<std::int16_t>(hour + 12);

    int shown = afternoon ? hour - 12 : hour;
    if (shown < 1) shown = 12;

    values.hour = hour;
    values.minute = minute;
    fields.timeText = TwoDigits(shown) + ":" + TwoDigits(minute) + " " + marker.str();
}

void NormaliseTimeZone(SetupFields& fields, ObserverValues& values) {
    const std::string_view text = fields.zoneText;
    // Any other first character keeps the offset in force.
    if (!text.empty()) {
        if (const TimeZone* zone = StandardZoneByLetter(text.front())) values.zoneHours = zone->zoneHours;
    }

    // The label follows the offset, not the letters typed.
    const bool daylight = Substring(text, 2, 1) == "D";
    if (daylight) values.zoneHours = static_cast<std::int16_t>(values.zoneHours - 1);
    fields.zoneText = TimeZoneLabel(values.zoneHours, daylight);
}

void NormaliseAllFields(SetupFields& fields, ObserverValues& values) {
    ForEachField([&](const SetupField& field) { field.normalise(fields, values); });
}

}  // namespace starchart
