#include "options/start_settings.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include "options/clock_option.h"
#include "options/places.h"
#include "setup/normalisers.h"
#include "text/number_conversions.h"

namespace starchart {

namespace {

[[noreturn]] void Refuse(std::string message) { throw StartOptionError{std::move(message)}; }

// A number in plain decimal notation: an optional sign, digits and at most one point.
std::optional<double> ReadDecimal(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// Degrees written with a sign ("-33.87") or with a hemisphere letter after them ("33.87S");
// positive toward the first letter.
std::optional<double> ReadDegrees(std::string_view text, char positive, char negative) {
    if (text.empty()) return std::nullopt;
    const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(text.back())));
    if (last == positive || last == negative) {
        text.remove_suffix(1);
        if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
        const auto value = ReadDecimal(text);
        if (!value) return std::nullopt;
        return last == positive ? *value : -*value;
    }
    return ReadDecimal(text);
}

// The setup counts longitude westward, 0 to 360.
double WestwardLongitude(double east) { return east > 0 ? 360 - east : -east; }

std::string Quoted(std::string_view value) { return "'" + std::string(value) + "'"; }

// "; did you mean A or B?", for a name not found that is near others.
std::string NearNamesQuestion(const std::vector<std::string>& nearNames) {
    std::string question;
    for (std::size_t k = 0; k < nearNames.size(); ++k) question += (k == 0 ? "; did you mean " : " or ") + nearNames[k];
    return nearNames.empty() ? question : question + "?";
}

}  // namespace

std::string TypedNumber(double value, std::size_t capacity) {
    // Rounded as the program rounds what it writes, halves away from zero.
    for (int decimals = 3; decimals > 0; --decimals) {
        std::string text = FormatFixed(value, 0, decimals);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        if (text == "-0") text = "0";
        if (text.size() <= capacity) return text;
    }
    std::string text = FormatFixed(value, 0, 0);
    return text == "-0" ? "0" : text;
}

StartSettings ResolveStartOptions(const StartOptions& options) {
    StartSettings settings;
    settings.overlays = options.overlays;
    const date::time_zone* placeZone = nullptr;
    if (options.place) {
        const PlaceSearch search = FindPlace(*options.place);
        if (!search.place) {
            Refuse("--place " + Quoted(*options.place) + ": no such place in the table" +
                   NearNamesQuestion(search.nearNames) + " (--place Paris, --place 'London, Canada')");
        }
        settings.latitudeText = TypedNumber(search.place->latitude, 4);
        settings.longitudeText = TypedNumber(WestwardLongitude(search.place->longitude), 5);
        placeZone = date::locate_zone(search.place->zone);
    }
    if (options.latitude) {
        const auto latitude = ReadDegrees(*options.latitude, 'N', 'S');
        if (!latitude || std::abs(*latitude) > 90) {
            Refuse("--lat " + Quoted(*options.latitude) +
                   ": give degrees from -90 to 90, north positive, or with N or S (--lat 48.85, --lat 33.87S)");
        }
        settings.latitudeText = TypedNumber(*latitude, 4);
    }
    if (options.longitude) {
        const auto east = ReadDegrees(*options.longitude, 'E', 'W');
        if (!east || std::abs(*east) > 180) {
            Refuse("--lon " + Quoted(*options.longitude) +
                   ": give degrees from -180 to 180, east positive, or with E or W (--lon 2.35, --lon 74.0W)");
        }
        settings.longitudeText = TypedNumber(WestwardLongitude(*east), 5);
    }
    const bool now = options.now || options.live;
    settings.live = options.live;
    if (placeZone != nullptr && !now && !options.time) settings.placeClock = placeZone;
    if (now || options.time) {
        const date::time_zone& zone = placeZone != nullptr ? *placeZone : MachineZone();
        ClockReading reading;
        if (now) {
            reading = ReadingIn(date::floor<std::chrono::seconds>(std::chrono::system_clock::now()), zone);
        } else {
            const auto time = ReadTimeText(*options.time);
            if (!time) {
                Refuse("--time " + Quoted(*options.time) +
                       ": give a date and time as YYYY-MM-DD HH:MM[:SS], with +HH:MM, -HH:MM or Z if you like "
                       "(--time '2027-03-14 21:30')");
            }
            reading = ReadingOf(*time, zone);
        }
        const auto texts = SetupClockTexts(reading);
        if (!texts) {
            Refuse(std::string(options.live  ? "--live"
                               : options.now ? "--now"
                                             : "--time " + Quoted(*options.time)) +
                   ": the setup holds the years 1950 to 2049 only (--time '2027-03-14 21:30')");
        }
        settings.dateText = texts->dateText;
        settings.timeText = texts->timeText;
        settings.zoneText = texts->zoneText;
    }
    if (!options.look.empty()) {
        if (options.look.size() != 2) Refuse("--look takes an azimuth and an altitude (--look 180 30)");
        const auto azimuth = ReadDecimal(options.look.at(0));
        const auto altitude = ReadDecimal(options.look.at(1));
        if (!azimuth || !altitude || *azimuth < 0 || *azimuth > 360 || *altitude < 0 || *altitude > 90) {
            Refuse("--look " + Quoted(options.look[0]) + " " + Quoted(options.look[1]) +
                   ": give an azimuth from 0 to 360 (north 0, east 90) and an altitude from 0 to 90 (--look 180 30)");
        }
        settings.azimuthText = TypedNumber(*azimuth == 360 ? 0 : *azimuth, 5);
        settings.altitudeText = TypedNumber(*altitude, 4);
    }
    if (options.zoom) {
        const auto zoom = ReadDecimal(*options.zoom);
        if (!zoom || *zoom < 0.1 || *zoom > 10) {
            Refuse("--zoom " + Quoted(*options.zoom) + ": give a zoom from 0.1 to 10 (--zoom 2)");
        }
        settings.zoomText = TypedNumber(*zoom, 4);
    }
    if (options.find) {
        settings.find = LookUpStar(*options.find);
        if (!settings.find) {
            Refuse("--find " + Quoted(*options.find) + ": no star of that name, code or designation" +
                   NearNamesQuestion(NearStarNames(*options.find)) +
                   " (--find Betelgeuse, --find ALPORI, --find 'alpha ori')");
        }
    }
    return settings;
}

void ApplyStartSettings(const StartSettings& settings, const StarTable& stars, SetupFields& fields,
                        ObserverValues& values) {
    // Each field as the menu edits it: the typed text, then at once its normaliser.
    auto type = [&](const std::optional<std::string>& text, auto& field,
                    void (*normalise)(SetupFields&, ObserverValues&)) {
        if (!text) return;
        field = *text;
        normalise(fields, values);
    };
    type(settings.latitudeText, fields.latitudeText, NormaliseLatitude);
    type(settings.longitudeText, fields.longitudeText, NormaliseLongitude);
    if (settings.placeClock != nullptr) {
        // The setup's own date and clock time, with its two-digit year read as 1950 to 2049,
        // as the clock at the place.
        const int year = values.year < 50 ? 2000 + values.year : 1900 + values.year;
        const date::local_seconds clock = date::local_days{date::year(year) / values.month / values.day} +
                                          std::chrono::hours(values.hour) + std::chrono::minutes(values.minute);
        if (const auto texts = SetupClockTexts(ReadingOf(TimeText{clock, std::nullopt}, *settings.placeClock))) {
            type(texts->dateText, fields.dateText, NormaliseDate);
            type(texts->timeText, fields.timeText, NormaliseTime);
            type(texts->zoneText, fields.zoneText, NormaliseTimeZone);
        }
    }
    type(settings.dateText, fields.dateText, NormaliseDate);
    type(settings.timeText, fields.timeText, NormaliseTime);
    type(settings.zoneText, fields.zoneText, NormaliseTimeZone);
    if (settings.find) AimAtStar(*settings.find, stars, fields, values);
    type(settings.azimuthText, fields.azimuthText, NormaliseAzimuth);
    type(settings.altitudeText, fields.altitudeText, NormaliseAltitude);
    type(settings.zoomText, fields.zoomText, NormaliseZoom);
}

}  // namespace starchart
