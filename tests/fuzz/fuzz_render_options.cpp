// Any bytes as the arguments of starchart-render, one a line: the render tool's options and
// the shared start-up options. Parsing never throws; options it takes have their values in
// range; and what the start-up options type into the setup's fields fits the fields and
// leaves every one canonical and in range after its normaliser, as the menu would.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_picture.h"
#include "options/start_settings.h"
#include "setup/normalisers.h"
#include "tests/fuzz/fuzz_check.h"
#include "tools/render/render_options.h"

namespace starchart::fuzz {
namespace {

std::vector<std::string> Arguments(std::string_view bytes) {
    std::vector<std::string> arguments;
    while (!bytes.empty() && arguments.size() < 32) {
        const auto end = bytes.find('\n');
        arguments.emplace_back(bytes.substr(0, end));
        if (end == std::string_view::npos) break;
        bytes.remove_prefix(end + 1);
    }
    return arguments;
}

template <std::size_t Capacity>
void CheckTyped(const char* name, const std::optional<std::string>& text) {
    if (text) FUZZ_CHECK(text->size() <= Capacity, std::string(name) + " " + QuotedBytes(*text));
}

void Check(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> arguments = Arguments({reinterpret_cast<const char*>(data), size});
    const std::vector<std::string_view> views(arguments.begin(), arguments.end());
    const render::ParsedOptions parsed = render::ParseRenderOptions(views);
    if (!parsed.error.empty()) {
        FUZZ_CHECK(parsed.error.find('\n') == std::string::npos, QuotedBytes(parsed.error));
        return;
    }
    const render::RenderOptions& options = parsed.options;
    FUZZ_CHECK(options.scale >= 1 && options.scale <= kLargestPictureScale, std::to_string(options.scale));
    FUZZ_CHECK(!options.directory.empty() && !options.picture.empty(), "");
    FUZZ_CHECK(options.start.look.empty() || options.start.look.size() == 2, std::to_string(options.start.look.size()));

    StartSettings settings;
    try {
        settings = ResolveStartOptions(options.start);
    } catch (const StartOptionError& refused) {
        FUZZ_CHECK(refused.message.starts_with("--"), QuotedBytes(refused.message));
        FUZZ_CHECK(refused.message.find('\n') == std::string::npos, QuotedBytes(refused.message));
        return;
    }
    for (const std::string& line : settings.notices)
        FUZZ_CHECK(line.find('\n') == std::string::npos, QuotedBytes(line));
    CheckTyped<4>("latitude", settings.latitudeText);
    CheckTyped<5>("longitude", settings.longitudeText);
    CheckTyped<8>("date", settings.dateText);
    CheckTyped<8>("time", settings.timeText);
    CheckTyped<3>("zone", settings.zoneText);
    CheckTyped<5>("azimuth", settings.azimuthText);
    CheckTyped<4>("altitude", settings.altitudeText);
    CheckTyped<4>("zoom", settings.zoomText);

    // Typed over a setup, the clock's texts are taken as they stand, and every value is in
    // range.
    SetupFields fields = SetupFieldsFrom({"40.0", " 75.2", "1/15/27", "09:00 PM", "EST", "160.0", "45.0", " 0.5"});
    ObserverValues values;
    NormaliseAllFields(fields, values);
    try {
        ApplyStartSettings(settings, StarTable{}, fields, values);
    } catch (const StartOptionError& refused) {
        // With no catalogue, a star to find is the one thing that can fail.
        FUZZ_CHECK(settings.find.has_value(), QuotedBytes(refused.message));
        return;
    }
    if (settings.dateText) FUZZ_CHECK(values.year >= 0 && values.year <= 99, QuotedBytes(fields.dateText.view()));
    if (settings.zoneText)
        FUZZ_CHECK(fields.zoneText.view() == *settings.zoneText, QuotedBytes(fields.zoneText.view()));
    if (settings.timeText)
        FUZZ_CHECK(fields.timeText.view() == *settings.timeText, QuotedBytes(fields.timeText.view()));
    FUZZ_CHECK(values.latitude >= -90 && values.latitude <= 90, std::to_string(values.latitude));
    FUZZ_CHECK(values.zoom >= 0.1 && values.zoom <= 10, std::to_string(values.zoom));
    FUZZ_CHECK(values.altitude >= 0 && values.altitude <= 90, std::to_string(values.altitude));
}

}  // namespace
}  // namespace starchart::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    starchart::fuzz::Check(data, size);
    return 0;
}
