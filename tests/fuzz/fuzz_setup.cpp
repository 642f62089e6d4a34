// Any bytes as SETUP, read and normalised as loading does, after any earlier time-zone
// offset. Whatever the file held, every field ends in its canonical form with its value in
// range; the texts survive a save and a reload unchanged; and normalising them again
// changes them only in the known cases, after which nothing changes any more.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "setup/normalisers.h"
#include "setup/setup_file.h"
#include "tests/fuzz/fuzz_check.h"
#include "text/number_conversions.h"

namespace starchart::fuzz {
namespace {

std::string Describe(const SetupFields& f) {
    return QuotedBytes(f.latitudeText) + " " + QuotedBytes(f.longitudeText) + " " + QuotedBytes(f.dateText) + " " +
           QuotedBytes(f.timeText) + " " + QuotedBytes(f.zoneText) + " " + QuotedBytes(f.azimuthText) + " " +
           QuotedBytes(f.altitudeText) + " " + QuotedBytes(f.zoomText);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int TwoDigitValue(std::string_view text) { return (text[0] - '0') * 10 + (text[1] - '0'); }

int DaysInMonth(int month, int year) {
    if (month == 2) return year % 4 == 0 ? 29 : 28;
    if (month == 4 || month == 6 || month == 9 || month == 11) return 30;
    return 31;
}

// A numeric field holds its value with one decimal at the width given, within its
// capacity; the value is within its limits.
template <std::size_t Capacity>
void CheckNumericField(const char* name, const FixedText<Capacity>& text, double value, int width, bool inRange,
                       const SetupFields& fields) {
    const auto detail = [&] {
        return std::string(name) + " " + QuotedBytes(text) + " holds " + std::to_string(value) + " in " +
               Describe(fields);
    };
    FUZZ_CHECK(std::isfinite(value) && inRange, detail());
    FUZZ_CHECK(text == FixedText<Capacity>(FormatFixed(value, width, 1)), detail());
    // The text as read again is the value to half a unit of its decimal, unless the field
    // had no room for the decimal ('-45.' for -45.5).
    const std::string_view shown = text.view();
    if (shown.back() != '.') {
        FUZZ_CHECK(std::fabs(ParseReal(shown) - value) <= 0.05 + 1e-9, detail());
    } else {
        FUZZ_CHECK(std::fabs(ParseReal(shown) - value) < 1, detail());
    }
}

void CheckCanonical(const SetupFields& f, const ObserverValues& v) {
    CheckNumericField("latitude", f.latitudeText, v.latitude, 4, v.latitude >= -90 && v.latitude <= 90, f);
    CheckNumericField("longitude", f.longitudeText, v.longitude, 5, v.longitude >= 0 && v.longitude < 360, f);
    CheckNumericField("azimuth", f.azimuthText, v.azimuth, 4, v.azimuth >= 0 && v.azimuth < 360, f);
    CheckNumericField("altitude", f.altitudeText, v.altitude, 4, v.altitude >= 0 && v.altitude <= 90, f);
    CheckNumericField("zoom", f.zoomText, v.zoom, 4, v.zoom >= 0.1 && v.zoom <= 10, f);

    // The date: month/day/year as numbers without leading zeros, the day within its month,
    // the year read from two characters.
    FUZZ_CHECK(v.month >= 1 && v.month <= 12 && v.day >= 1 && v.day <= DaysInMonth(v.month, v.year) && v.year >= -9 &&
                   v.year <= 99,
               Describe(f));
    FUZZ_CHECK(f.dateText == FormatInteger(v.month) + "/" + FormatInteger(v.day) + "/" + FormatInteger(v.year),
               Describe(f));

    // The time: 'HH:MM AM' with the hour shown 01 to 12 and the minute the one held.
    const std::string_view time = f.timeText;
    FUZZ_CHECK(time.size() == 8 && IsDigit(time[0]) && IsDigit(time[1]) && time[2] == ':' && IsDigit(time[3]) &&
                   IsDigit(time[4]) && time[5] == ' ' && (time.substr(6) == "AM" || time.substr(6) == "PM"),
               Describe(f));
    const int shownHour = TwoDigitValue(time.substr(0, 2));
    const bool afternoon = time.substr(6) == "PM";
    FUZZ_CHECK(shownHour >= 1 && shownHour <= 12 && TwoDigitValue(time.substr(3, 2)) == v.minute && v.minute >= 0 &&
                   v.minute <= 59 && v.hour <= 23,
               Describe(f) + " hour " + std::to_string(v.hour));
    // A typed negative hour is kept as it is and shown as 12; any other hour is the one shown.
    if (v.hour >= 0 && afternoon == (v.hour >= 12)) {
        FUZZ_CHECK(shownHour == (v.hour % 12 == 0 ? 12 : v.hour % 12), Describe(f) + " hour " + std::to_string(v.hour));
    } else {
        FUZZ_CHECK(shownHour == 12 && v.hour < 12, Describe(f) + " hour " + std::to_string(v.hour));
    }

    // The zone: a label that names the offset in force, "GMT" for an offset without one.
    struct Label {
        const char* text;
        int hours;
    };
    static constexpr std::array<Label, 10> kLabels{{{"AST", 4},
                                                    {"EST", 5},
                                                    {"CST", 6},
                                                    {"MST", 7},
                                                    {"PST", 8},
                                                    {"ADT", 3},
                                                    {"EDT", 4},
                                                    {"CDT", 5},
                                                    {"MDT", 6},
                                                    {"PDT", 7}}};
    bool named = false;
    for (const Label& label : kLabels) {
        if (f.zoneText == label.text) {
            named = true;
            FUZZ_CHECK(v.zoneHours == label.hours, Describe(f) + " offset " + std::to_string(v.zoneHours));
        }
    }
    if (!named) FUZZ_CHECK(f.zoneText == "GMT", Describe(f));
}

bool SameValues(const ObserverValues& a, const ObserverValues& b) {
    auto same = [](double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    return same(a.latitude, b.latitude) && same(a.longitude, b.longitude) && a.month == b.month && a.day == b.day &&
           a.year == b.year && a.hour == b.hour && a.minute == b.minute && a.zoneHours == b.zoneHours &&
           same(a.azimuth, b.azimuth) && same(a.altitude, b.altitude) && same(a.zoom, b.zoom);
}

// Normalising canonical texts again changes a text only where the rounding reaches a value
// the limits treat differently: '-0.0' reads as 0 and is written ' 0.0'; a direction just
// below 360 is written '360.0', which reads as 360 and is reset to 0.
void CheckNormalisedAgain(const SetupFields& before, const SetupFields& after) {
    SetupFields allowed = before;
    if (before.latitudeText == "-0.0") allowed.latitudeText = " 0.0";
    if (before.longitudeText == "360.0") allowed.longitudeText = "  0.0";
    if (before.azimuthText == "360.0") allowed.azimuthText = " 0.0";
    FUZZ_CHECK(after == allowed, Describe(before) + " became " + Describe(after));
}

}  // namespace
}  // namespace starchart::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace starchart;
    using namespace starchart::fuzz;
    if (size < 2) return 0;
    // The offset left by earlier loads and edits: a daylight label that names no zone takes
    // one hour off the offset in force, again at every load, so any offset can be there.
    ObserverValues values;
    values.zoneHours = static_cast<std::int16_t>(data[0] | (data[1] << 8));
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);

    const SetupFields read = ReadSetupFields(bytes);
    // Whatever was read, saved as it is, reads back the same.
    FUZZ_CHECK(ReadSetupFields(SetupFileBytes(read)) == read, Describe(read));

    SetupFields fields = read;
    NormaliseAllFields(fields, values);
    CheckCanonical(fields, values);
    const std::string saved = SetupFileBytes(fields);
    FUZZ_CHECK(saved.size() <= 57, Describe(fields));
    FUZZ_CHECK(ReadSetupFields(saved) == fields, Describe(fields));

    SetupFields again = fields;
    ObserverValues valuesAgain = values;
    NormaliseAllFields(again, valuesAgain);
    CheckCanonical(again, valuesAgain);
    CheckNormalisedAgain(fields, again);

    SetupFields third = again;
    ObserverValues valuesThird = valuesAgain;
    NormaliseAllFields(third, valuesThird);
    FUZZ_CHECK(third == again && SameValues(valuesThird, valuesAgain), Describe(again) + " became " + Describe(third));
    return 0;
}
