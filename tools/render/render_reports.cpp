#include "render_reports.h"

#include <charconv>

#include "interaction/star_identification.h"
#include "machine/code_page_437.h"
#include "machine/machine.h"

namespace starchart::render {

namespace {

// The shortest text that reads back as the same number.
std::string Number(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// The text as the PC's screen shows it, in UTF-8: every code page 437 byte as its glyph,
// the control bytes as their pictures, so that no byte of a catalogue reaches a terminal
// raw (a name holding ESC [2J would clear it).
std::string AsShown(std::string_view bytes) {
    std::string shown;
    for (const char byte : bytes) AppendUtf8(shown, CodePage437ToUnicode(static_cast<std::uint8_t>(byte)));
    return shown;
}

// A field of the tab-separated table: as shown, with the characters that would break the
// table (tab, line ends) and the backslash that escapes them written as \t, \n, \r, \\.
std::string TableField(std::string_view bytes) {
    std::string field;
    for (const char c : AsShown(bytes)) {
        switch (c) {
            case '\t': field += "\\t"; break;
            case '\n': field += "\\n"; break;
            case '\r': field += "\\r"; break;
            case '\\': field += "\\\\"; break;
            default: field += c;
        }
    }
    return field;
}

}  // namespace

std::string PlottedTableText(const StarTable& stars, const PlottedTable& plotted) {
    std::string text = "entry\tstarIndex\tx\ty\tcode\tmagnitude\n";
    for (std::int32_t k = 1; k <= plotted.recordedCount(); ++k) {
        const PlottedStar& entry = plotted.entry(k);
        const StarRecord& star = stars[entry.starIndex];
        text += std::to_string(k) + '\t' + std::to_string(entry.starIndex) + '\t' + std::to_string(entry.x) + '\t' +
                std::to_string(entry.y) + '\t' + TableField(star.code.str()) + '\t' + Number(star.magnitude) + '\n';
    }
    text += "plottedCount\t" + std::to_string(plotted.plottedCount) + '\n';
    return text;
}

std::string SetupText(const SetupFields& fields, const ObserverValues& values) {
    std::string text;
    for (std::string_view field : FieldTexts(fields)) {
        text += AsShown(field);
        text += '\n';
    }
    auto line = [&](const char* name, const std::string& value) { text += std::string(name) + '\t' + value + '\n'; };
    line("latitude", Number(values.latitude));
    line("longitude", Number(values.longitude));
    line("month", std::to_string(values.month));
    line("day", std::to_string(values.day));
    line("year", std::to_string(values.year));
    line("hour", std::to_string(values.hour));
    line("minute", std::to_string(values.minute));
    line("zoneHours", std::to_string(values.zoneHours));
    line("azimuth", Number(values.azimuth));
    line("altitude", Number(values.altitude));
    line("zoom", Number(values.zoom));
    return text;
}

std::string IdentificationText(const StarTable& stars, const PlottedTable& plotted, std::int16_t x, std::int16_t y,
                               const std::vector<PlottedObject>* objects) {
    Machine machine;  // no backend: the text screen is only read back
    IdentifyStar(machine, stars, plotted, x, y, objects);
    std::string text;
    std::size_t untilLastWritten = 0;  // the text up to the last row that is not blank
    for (int row = 1; row <= kTextRows; ++row) {
        std::string line;
        for (int column = 1; column <= kTextColumns; ++column)
            line += static_cast<char>(machine.video.cell(column, row).character);
        line.erase(line.find_last_not_of(' ') + 1);
        // Blank rows above the first written one are left out; those between stay, as empty lines.
        if (text.empty() && line.empty()) continue;
        text += AsShown(line) + '\n';
        if (!line.empty()) untilLastWritten = text.size();
    }
    text.resize(untilLastWritten);
    return text;
}

}  // namespace starchart::render
