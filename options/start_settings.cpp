#include "options/start_settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "options/clock_option.h"
#include "options/deep_sky_finding.h"
#include "options/folded_name.h"
#include "options/places.h"
#include "options/tonight.h"
#include "options/zone_place.h"
#include "setup/normalisers.h"
#include "sky/sky_instant.h"
#include "sky/solar_system.h"
#include "text/number_conversions.h"
#include "text/quoted_bytes.h"

namespace starchart {

namespace {

// Never returns, so code after a refusal may dereference the optional it has just tested.
[[noreturn]] void Refuse(std::string message) { throw StartOptionError{std::move(message)}; }

// A number in plain decimal notation: an optional sign, digits and at most one point, and
// finite.
std::optional<double> ReadDecimal(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    // The conversion reads "nan", "nan(...)" and "inf" too, which no range test refuses.
    if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Degrees written with a sign ("-33.87") or with a hemisphere letter after them ("33.87S");
// positive toward the first letter.
std::optional<double> ReadDegrees(std::string_view text, char positive, char negative) {
    if (text.empty()) return std::nullopt;
    // The cast to unsigned char matters: std::toupper is undefined for negative values, which
    // bytes beyond ASCII can be.
    const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(text.back())));
    if (last == positive || last == negative) {
        text.remove_suffix(1);
        // A letter replaces the sign, so "-33.87S" is refused rather than read as a double
        // negative; a letter alone is refused too.
        if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
        const auto value = ReadDecimal(text);
        if (!value) return std::nullopt;
        return last == positive ? *value : -*value;
    }
    return ReadDecimal(text);
}

// The setup counts longitude westward, 0 to 360.
double WestwardLongitude(double east) { return east > 0 ? 360 - east : -east; }

// Shown as every message shows a value, so that no control byte in it reaches the terminal.
std::string Quoted(std::string_view value) { return QuotedValue(value); }

// "; did you mean A or B?", for a name not found that is near others.
std::string NearNamesQuestion(const std::vector<std::string>& nearNames) {
    std::string question;
    for (std::size_t k = 0; k < nearNames.size(); ++k) question += (k == 0 ? "; did you mean " : " or ") + nearNames[k];
    return nearNames.empty() ? question : question + "?";
}

// The start of a value too long to repeat whole.
std::string Shortened(std::string_view value) {
    constexpr std::size_t kShown = 40;
    if (value.size() <= kShown) return std::string(value);
    std::size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;  // not inside a letter
    return std::string(value.substr(0, cut)) + "... (" + std::to_string(value.size()) + " bytes)";
}

// What a bare name was taken for, when that is not plain: it names a place under another
// name, or other places go by it too ("--place 'Portland': Portland, Oregon, United States;
// other places of that name: --place 'Portland, Maine, United States', ...").
std::string PlaceNote(std::string_view asked, const PlaceSearch& search) {
    const bool otherName = FoldedName(asked.substr(0, asked.find(','))) != FoldedName(search.place->name);
    if (!otherName && search.namesakes.empty()) return {};
    std::string note = "--place " + Quoted(asked) + ": " + PlaceLabel(*search.place);
    for (std::size_t k = 0; k < search.namesakes.size(); ++k) {
        note += (k == 0 ? "; other places of that name: --place " : ", --place ") +
                Quoted(PlaceLabel(search.namesakes[k]));
    }
    return note;
}

// Types a text into a field as the menu does for an edit: the text, then at once the field's
// normaliser.
template <typename Field>
void TypeIn(const std::string& text, Field& field, void (*normalise)(SetupFields&, ObserverValues&),
            SetupFields& fields, ObserverValues& values) {
    field = text;
    normalise(fields, values);
}

// Types in the setup's own date and clock time, read as the clock at the place.
void TypeSetupClockAt(const date::time_zone& place, SetupFields& fields, ObserverValues& values) {
    const date::local_seconds clock = date::local_days{date::year(FullYear(values.year)) / values.month / values.day} +
                                      std::chrono::hours(values.hour) + std::chrono::minutes(values.minute);
    if (const auto texts = SetupClockTexts(ReadingOf(TimeText{clock, std::nullopt}, place))) {
        TypeIn(texts->dateText, fields.dateText, NormaliseDate, fields, values);
        TypeIn(texts->timeText, fields.timeText, NormaliseTime, fields, values);
        TypeIn(texts->zoneText, fields.zoneText, NormaliseTimeZone, fields, values);
    }
}

// "48.87 N": degrees to two decimals and the hemisphere's letter.
std::string DegreesText(double degrees, char positive, char negative) {
    return FormatFixed(std::abs(degrees), 0, 2) + " " + (degrees < 0 ? negative : positive);
}

// The city a zone is named after: "Europe/Paris" is Paris, "America/Argentina/Buenos_Aires"
// Buenos Aires.
std::string ZoneCity(std::string_view zone) {
    std::string city(zone.substr(zone.rfind('/') + 1));
    std::replace(city.begin(), city.end(), '_', ' ');
    return city;
}

// This machine's zone, for an option that needs it; a system that names none (no TZ, an
// /etc/localtime that is no link into the zone files) is refused in one line.
const date::time_zone& MachineZoneFor(const char* option) {
    try {
        return MachineZone();
    } catch (const std::exception& unknown) {
        Refuse(std::string(option) + ": this machine's time zone is not known (" + unknown.what() +
               "); give a place (--place Paris) or set TZ (TZ=Europe/Paris)");
    }
}

// Said when the Sun is up at the chart's moment: the chart is the night sky all the same.
std::string DaylightLine(double sunAltitude, bool morning) {
    return "The Sun is up, " + FormatFixed(sunAltitude, 0, 0) +
           "\u00b0 high: the chart shows the stars as if it were dark. --tonight shows " +
           (morning ? "last night." : "this evening.");
}

// "HH:MM" or "HH:MM:SS": that time today on the clocks of zone.
std::optional<TimeText> ReadTimeOfDay(std::string_view text, const date::time_zone& zone, date::sys_seconds now) {
    if (text.size() != 5 && text.size() != 8) return std::nullopt;
    int parts[3] = {0, 0, 0};
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        if (k % 3 == 2) {
            if (c != ':') return std::nullopt;
        } else if (c < '0' || c > '9') {
            return std::nullopt;
        } else {
            parts[k / 3] = parts[k / 3] * 10 + (c - '0');
        }
    }
    if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
    const date::local_days today = date::floor<date::days>(zone.to_local(now));
    return TimeText{today + std::chrono::hours(parts[0]) + std::chrono::minutes(parts[1]) +
                        std::chrono::seconds(parts[2]),
                    std::nullopt};
}

// The one line that says what --tonight chose, in the place's clock: "Tonight at Paris:
// 18:58 CET, the Sun 18° down; looking south. M for the menu."
std::string TonightLine(const TonightChoice& tonight, const ClockReading& given, const date::time_zone& zone,
                        const std::string& placeName, bool ownView, bool northern) {
    const date::zoned_seconds chosen(&zone, tonight.instant);
    std::string line = "Tonight at " + placeName + ": " + date::format("%H:%M %Z", chosen);
    if (date::floor<date::days>(chosen.get_local_time()) !=
        date::floor<date::days>(date::zoned_seconds(&zone, given.instant).get_local_time())) {
        line += date::format(" on %Y-%m-%d", chosen);
    }
    const std::string degrees = FormatFixed(std::abs(tonight.sunAltitude), 0, 0) + "\u00b0";
    switch (tonight.kind) {
        case TonightChoice::Kind::Nightfall: line += ", the Sun " + degrees + " down"; break;
        case TonightChoice::Kind::AlreadyDark: line += ", already dark, the Sun " + degrees + " down"; break;
        case TonightChoice::Kind::SunLowest:
            line += ", the Sun at its lowest, " + degrees + (tonight.sunAltitude < 0 ? " down" : " up");
            break;
    }
    if (ownView) line += northern ? "; looking south" : "; looking north";
    return line + "." + std::string(kMenuHint);
}

}  // namespace

std::string TypedNumber(double value, std::size_t capacity) {
    // Rounded as the program rounds what it writes, halves away from zero.
    for (int decimals = 3; decimals > 0; --decimals) {
        std::string text = FormatFixed(value, 0, decimals);
        // Safe only because the text has a decimal point here: "30.000" becomes "30." and then
        // "30".
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        // A small negative such as -0.0004 rounds to "-0.000", which the trimming has cut to "-0".
        if (text == "-0") text = "0";
        if (text.size() <= capacity) return text;
    }
    // No zeros are trimmed from a whole number, or 120 would become "12". The length is not
    // checked either: the ranges allowed by the callers here need at most three characters.
    std::string text = FormatFixed(value, 0, 0);
    return text == "-0" ? "0" : text;
}

StartSettings ResolveStartOptions(const StartOptions& options) {
    StartSettings settings;
    settings.overlays = options.overlays;
    settings.nightVision = options.night;
    settings.plot = options.plot || options.tonight;
    settings.noMouse = options.noMouse;
    const date::time_zone* placeZone = nullptr;
    std::string placeName;
    // The place in degrees, north and east, as far as the options give it.
    std::optional<double> latitude, east;
    if (options.place) {
        const PlaceSearch search = FindPlace(*options.place);
        if (search.tooLong) {
            Refuse("--place " + Quoted(Shortened(*options.place)) + ": no place has so long a name (" +
                   std::to_string(LongestPlaceName()) +
                   " letters at most, and at most a state and a country after commas) (--place 'Paris, Texas')");
        }
        if (!search.place) {
            Refuse("--place " + Quoted(*options.place) + ": no such place in the table" +
                   NearNamesQuestion(search.nearNames) + " (--place Paris, --place 'London, Canada')");
        }
        if (const std::string note = PlaceNote(*options.place, search); !note.empty()) {
            settings.notices.push_back(note);
        }
        latitude = search.place->latitude;
        east = search.place->longitude;
        placeZone = date::locate_zone(search.place->zone);
        placeName = search.place->name;
    }
    // Tonight and now are here unless a place is given.
    const bool here = options.here ||
                      ((options.tonight || options.now) && !options.place && !options.latitude && !options.longitude);
    // Without tzdata's table, --now keeps SETUP's place as it always did.
    const std::optional<std::string> table = here ? ZoneTableText() : std::nullopt;
    if (here && (options.here || options.tonight || table)) {
        const date::time_zone& zone = MachineZoneFor(options.here ? "--here" : options.tonight ? "--tonight" : "--now");
        const auto place = table ? PlaceOfZoneIn(zone.name(), *table) : std::nullopt;
        if (!place) {
            Refuse(std::string(options.here      ? "--here"
                               : options.tonight ? "--tonight"
                                                 : "--now") +
                   ": this machine's time zone, " + zone.name() +
                   (table ? ", has no place" : ", cannot be placed without tzdata's " + kZoneTable.string()) +
                   "; give one (--place Paris, or --lat 48.85 --lon 2.35)");
        }
        latitude = place->latitude;
        east = place->longitude;
        placeZone = &zone;
        placeName = ZoneCity(zone.name());
        settings.notices.push_back("using " + zone.name() + ", " + DegreesText(place->latitude, 'N', 'S') + " " +
                                   DegreesText(place->longitude, 'E', 'W') + "; --place to choose");
    }
    if (options.latitude) {
        latitude = ReadDegrees(*options.latitude, 'N', 'S');
        if (!latitude || std::abs(*latitude) > 90) {
            Refuse("--lat " + Quoted(*options.latitude) +
                   ": give degrees from -90 to 90, north positive, or with N or S (--lat 48.85, --lat 33.87S)");
        }
    }
    if (options.longitude) {
        east = ReadDegrees(*options.longitude, 'E', 'W');
        if (!east || std::abs(*east) > 180) {
            Refuse("--lon " + Quoted(*options.longitude) +
                   ": give degrees from -180 to 180, east positive, or with E or W (--lon 2.35, --lon 74.0W)");
        }
    }
    if (latitude) settings.latitudeText = TypedNumber(*latitude, CapacityOf(&SetupFields::latitudeText));
    if (east) settings.longitudeText = TypedNumber(WestwardLongitude(*east), CapacityOf(&SetupFields::longitudeText));
    const bool timeGiven = options.now || options.live || options.time || options.tonight;
    settings.live = options.live;
    // A place without a time: whether the Sun is up at SETUP's moment there is known once
    // SETUP is.
    if (!timeGiven && (latitude || east)) settings.sunToTell = true;
    if (placeZone != nullptr && !timeGiven) settings.placeClock = placeZone;
    settings.clock = placeZone != nullptr ? placeZone
                     : timeGiven          ? &MachineZoneFor(options.time  ? "--time"
                                                            : options.now ? "--now"
                                                                          : "--tonight")
                                          : nullptr;
    if (timeGiven) {
        const date::time_zone& zone = *settings.clock;
        const auto now = date::floor<std::chrono::seconds>(std::chrono::system_clock::now());
        ClockReading reading;
        if (!options.time) {
            reading = ReadingIn(now, zone);
        } else {
            auto time = ReadTimeText(*options.time);
            if (!time) time = ReadTimeOfDay(*options.time, zone, now);
            if (!time) {
                Refuse("--time " + Quoted(*options.time) +
                       ": give a date and time as YYYY-MM-DD HH:MM[:SS], with an offset from -12:00 to +14:00 or Z "
                       "if you like, "
                       "or HH:MM for today (--time '2027-03-14 21:30', --time 22:00)");
            }
            reading = ReadingOf(*time, zone);
            if (reading.skipped) {
                const auto offset = date::floor<std::chrono::minutes>(reading.offset);
                const date::local_seconds clock{reading.instant.time_since_epoch() + reading.offset};
                settings.notices.push_back("--time " + Quoted(*options.time) +
                                           ": the clocks go forward over that time there; read as " +
                                           date::format("%H:%M", clock) + " (" + (offset < offset.zero() ? "-" : "+") +
                                           date::format("%H:%M", date::abs(offset)) + "), the same minute after");
            }
        }
        const auto outOfYears = [&] {
            Refuse(std::string(options.time   ? "--time " + Quoted(*options.time)
                               : options.now  ? "--now"
                               : options.live ? "--live"
                                              : "--tonight") +
                   ": the setup holds the years 1950 to 2049 only (--time '2027-03-14 21:30')");
        };
        // Before the Sun is asked about a moment the setup cannot hold anyway.
        if (!SetupClockTexts(reading)) outOfYears();
        if (options.tonight) {
            if (!latitude || !east) {
                Refuse("--tonight: give the place whole (--place Paris, or --lat 48.85 --lon 2.35)");
            }
            const TonightChoice tonight = ChooseTonight(reading.instant, *latitude, *east, zone);
            settings.notices.push_back(
                TonightLine(tonight, reading, zone,
                            placeName.empty() ? DegreesText(*latitude, 'N', 'S') + " " + DegreesText(*east, 'E', 'W')
                                              : placeName,
                            options.look.empty() && !options.find, *latitude >= 0));
            reading = ReadingIn(tonight.instant, zone);
            if (options.look.empty() && !options.find) {
                settings.azimuthText = *latitude >= 0 ? "180" : "0";
                settings.altitudeText = "40";
            }
            if (!options.zoom) settings.zoomText = "0.1";
            settings.overlays.lines = settings.overlays.labels = settings.overlays.compass = settings.overlays.planets =
                true;
        } else if (latitude && east) {
            if (const double sun = SunAltitudeAt(reading.instant, *latitude, *east); sun > 0) {
                const date::local_seconds clock = zone.to_local(reading.instant);
                settings.notices.push_back(
                    DaylightLine(sun, clock - date::floor<date::days>(clock) < std::chrono::hours(12)));
            }
        } else {
            settings.sunToTell = true;
        }
        const auto texts = SetupClockTexts(reading);
        if (!texts) outOfYears();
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
        settings.azimuthText = TypedNumber(*azimuth == 360 ? 0 : *azimuth, CapacityOf(&SetupFields::azimuthText));
        settings.altitudeText = TypedNumber(*altitude, CapacityOf(&SetupFields::altitudeText));
    }
    if (options.zoom) {
        const auto zoom = ReadDecimal(*options.zoom);
        if (!zoom || *zoom < 0.1 || *zoom > 10) {
            Refuse("--zoom " + Quoted(*options.zoom) + ": give a zoom from 0.1 to 10 (--zoom 2)");
        }
        settings.zoomText = TypedNumber(*zoom, CapacityOf(&SetupFields::zoomText));
    }
    if (options.find) {
        settings.find = LookUpTarget(*options.find);
        if (!settings.find) {
            Refuse("--find " + Quoted(*options.find) +
                   ": no star, planet, constellation or deep-sky object of that name, code or designation" +
                   NearNamesQuestion(NearTargetNames(*options.find)) +
                   " (--find Betelgeuse, --find 'alf Ori', --find Jupiter, --find Orion, --find M31)");
        }
        // A target the chart shows only with an overlay turns it on.
        if (settings.find->showsPlanets) settings.overlays.planets = true;
        if (settings.find->showsDeepSky) settings.overlays.deepSky = true;
    }
    if (options.telescope) {
        settings.telescope = ParseTelescopeAddress(*options.telescope);
        if (!settings.telescope) {
            Refuse("--telescope " + Quoted(*options.telescope) +
                   ": give an INDI server as HOST or HOST:PORT (--telescope localhost:7624)");
        }
    }
    return settings;
}

void ApplyStartSettings(const StartSettings& settings, const StarTable& stars, SetupFields& fields,
                        ObserverValues& values, std::vector<std::string>* notices) {
    ForEachField(
        [&](const SetupField& field, const std::optional<std::string>& text, auto& slot) {
            if (field.normalise == NormaliseDate && settings.placeClock != nullptr) {
                TypeSetupClockAt(*settings.placeClock, fields, values);
            }
            // The star to find sets the direction from the date, time and place typed in;
            // an azimuth and altitude given as well are typed in after it.
            if (field.normalise == NormaliseAzimuth && settings.find)
                AimAt(*settings.find, stars, fields, values, settings.clock);
            if (text) TypeIn(*text, slot, field.normalise, fields, values);
        },
        settings, fields);
    if (settings.sunToTell && notices != nullptr) {
        constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180;
        const double sun = SunAltitude(InstantOfSetup(values), values.latitude * kRadiansPerDegree,
                                       -values.longitude * kRadiansPerDegree) /
                           kRadiansPerDegree;
        if (sun > 0) notices->push_back(DaylightLine(sun, values.hour < 12));
    }
}

}  // namespace starchart
