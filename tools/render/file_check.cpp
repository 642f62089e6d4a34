/*
 * Finds the places where a star catalogue or a setup file would be read differently from what its
 * text seems to say, and words each as a finding that starts with the file's name and line number.
 * Both checks take the whole file as bytes, which ReadFileToCheck supplies, and cut it with
 * LinesOf. The catalogue check then looks at each line by fixed columns, using the tables below.
 * The setup check instead runs the fields through the normalising code and compares the texts and
 * numbers from before and after.
 */
#include "file_check.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

#include "catalogue/naming.h"
#include "files/file_reader.h"
#include "machine/code_locations.h"
#include "setup/menu.h"
#include "setup/normalisers.h"
#include "setup/setup_fields.h"
#include "text/number_conversions.h"
#include "text/quoted_bytes.h"

namespace starchart::render {

namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kCtrlZ = '\x1A';
// The last column of the last group in kStarGroups; CheckStarLine treats text beyond it as unread.
constexpr std::size_t kStarColumns = 28;

// A line as the program reads it, and where the data ended.
struct Line {
    // A view into the bytes given to LinesOf, so those bytes must outlive the lines.
    std::string_view text;
    bool endedByCtrlZ = false;
    std::size_t bytesAfter = 0;  // not read: after a Ctrl-Z
};

// The file's lines as the program splits them: at a carriage return, one line feed right
// after it belonging to the line end; a Ctrl-Z ends the data.
std::vector<Line> LinesOf(std::string_view bytes) {
    // "a", CR, LF, "b", Ctrl-Z, "c" gives two lines: "a", then "b" with endedByCtrlZ set and
    // bytesAfter 1. Empty input gives no lines, and a carriage return at the very end adds no
    // empty line after it.
    std::vector<Line> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        // The array has no terminating zero, so the search below must be given its length of 2.
        const char lineEnds[] = {kCarriageReturn, kCtrlZ};
        const std::size_t end = bytes.find_first_of(std::string_view(lineEnds, 2), at);
        Line line;
        line.text = bytes.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        if (end == std::string_view::npos) {
            lines.push_back(line);
            break;
        }
        if (bytes[end] == kCtrlZ) {
            line.endedByCtrlZ = true;
            line.bytesAfter = bytes.size() - end - 1;
            lines.push_back(line);
            break;
        }
        lines.push_back(line);
        at = end + 1;
        // Just one line feed is skipped. A second one, or one with no carriage return before it,
        // stays in a line's text, where the checks count it.
        if (at < bytes.size() && bytes[at] == kLineFeed) ++at;
    }
    return lines;
}

// An empty text counts as blank too.
bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

// A text that reads as 0 because it says 0, not because it is no number.
bool SaysZero(std::string_view text) {
    // ParseInteger and ParseReal return 0 both for a zero and for text they can't read, so the
    // characters have to tell the two apart. "0.0" and a blank field pass and raise no finding;
    // "abc" does not.
    return std::all_of(text.begin(), text.end(), [](char c) {
        return c == ' ' || c == '0' || c == '+' || c == '-' || c == '.' || c == '$' || c == 'e' || c == 'E';
    });
}

std::string Columns(std::size_t first, std::size_t last) {
    return "columns " + std::to_string(first) + "-" + std::to_string(last);
}

struct Group {
    std::size_t first, last;  // 1-based columns
    const char* label;
    bool whole;  // read as a whole number, else as a decimal one
};
// Keep these in ascending column order: CheckStarLine stops at the first group that starts past
// the line's end and reports everything after it as 0.
constexpr std::array<Group, 6> kStarGroups{{
    {8, 9, "right ascension hours", true},
    {10, 12, "right ascension tenths of minutes", true},
    {14, 15, "declination degrees", true},
    {16, 17, "declination minutes", true},
    {20, 22, "magnitude", false},
    {25, 28, "colour index", false},
}};
struct SignColumn {
    std::size_t column;
    const char* label;
    // The finding's wording for a character that is neither a sign nor a blank.
    const char* readAs;
};
constexpr std::array<SignColumn, 3> kSignColumns{{
    {13, "declination sign", "north"},
    {19, "magnitude sign", "positive"},
    {24, "colour index sign", "positive"},
}};
// The gaps between the groups and sign columns; anything but a blank here suggests that the line
// has slipped sideways.
constexpr std::array<std::size_t, 3> kUnreadColumns{7, 18, 23};

// Appends to findings and changes nothing else. An empty line gets one finding and returns, as the
// column checks would only repeat that everything is absent.
void CheckStarLine(std::string_view line, const std::string& where, std::vector<std::string>& findings) {
    auto report = [&](const std::string& text) { findings.push_back(where + text); };
    if (line.empty()) {
        report("an empty line is read as a star without a code at right ascension 0, declination 0");
        return;
    }
    // A file with bare line feeds for line ends arrives here as one long line, and this finding
    // tells why its later stars are lost.
    if (const auto feeds = std::count(line.begin(), line.end(), kLineFeed); feeds > 0) {
        report(std::to_string(feeds) + " line feed" + (feeds > 1 ? "s" : "") +
               " without a carriage return: the program reads what follows as part of this line");
    }
    // Column c is at index c - 1 from here on. A short line gives a short record, so each check
    // below first compares its size with the column it needs.
    const std::string_view record = line.substr(0, std::min(line.size(), kStarColumns));
    if (line.size() > kStarColumns && !IsBlank(line.substr(kStarColumns))) {
        // Quotes at most 20 of the unread bytes, with dots when there are more.
        report("text past column 28 is not read: " + QuotedBytes(line.substr(kStarColumns, 20)) +
               (line.size() > kStarColumns + 20 ? "..." : ""));
    }
    if (record.size() >= 6) {
        const std::string_view constellation = record.substr(3, 3);
        const bool known = std::any_of(ConstellationTable.begin(), ConstellationTable.end(),
                                       [&](const ConstellationEntry& entry) {
                                           return entry.abbreviation == constellation;
                                       });
        if (!known) {
            report(Columns(4, 6) + " " + QuotedBytes(constellation) +
                   " is no constellation the program knows: the star is named without one");
        }
    }
    for (const std::size_t column : kUnreadColumns) {
        if (record.size() >= column && record[column - 1] != ' ') {
            report("column " + std::to_string(column) + " " + QuotedBytes(record.substr(column - 1, 1)) +
                   " is not read: the columns may be shifted");
        }
    }
    for (const SignColumn& sign : kSignColumns) {
        if (record.size() < sign.column) continue;
        const char c = record[sign.column - 1];
        // A blank is accepted silently, like a plus.
        if (c != '-' && c != '+' && c != ' ') {
            report("column " + std::to_string(sign.column) + " (" + sign.label + ") " +
                   QuotedBytes(record.substr(sign.column - 1, 1)) + " is no sign: read as " + sign.readAs);
        }
    }
    for (const Group& group : kStarGroups) {
        const std::string where = Columns(group.first, group.last) + " (" + group.label + ")";
        // Tests the group's first column, not its last: a line of 21 columns still has its
        // magnitude read from columns 20-21, and the loop then stops at the colour index, which
        // starts at 25.
        if (record.size() < group.first) {
            report("the line stops at column " + std::to_string(record.size()) + ": the " + group.label +
                   " and what follows it are read as 0");
            break;
        }
        const std::string_view text = record.substr(group.first - 1, group.last - group.first + 1);
        // A whole group is at most three characters wide, so the 16-bit result of ParseInteger
        // can't wrap here.
        const double value = group.whole ? ParseInteger(text) : ParseReal(text);
        if (value == 0 && !SaysZero(text)) {
            // A value such as "-5" in columns 14-15 parses well and so passes the test above; it
            // is reported here because the declination's sign is read from column 13.
            report(where + " " + QuotedBytes(text) + " is not a number: read as 0");
        } else if (text.find_first_of("+-") != std::string_view::npos && !SaysZero(text)) {
            report(where + " " + QuotedBytes(text) + " holds a sign: its sign belongs in its own column");
        }
    }
}

// Numbers without their leading zeros and blanks, so that "1:30 PM" and "01:30 PM" compare
// alike.
std::string WithoutPadding(std::string_view text) {
    // Used for comparing, never for showing: "01:30 PM" becomes "1:30PM", and "1:00" becomes "1:".
    std::string plain;
    bool numberStart = true;
    for (const char c : text) {
        if (c == ' ') {
            numberStart = true;
            continue;
        }
        const bool digit = c >= '0' && c <= '9';
        // Leaves numberStart set, so a whole run of leading zeros goes: "007" gives "7", while the
        // zero in "10" stays.
        if (digit && numberStart && c == '0') continue;
        numberStart = !digit;
        plain += c;
    }
    return plain;
}

}  // namespace

// The report's line count covers the lines read as stars, so a last line with nothing before its
// Ctrl-Z is left out.
CheckReport CheckStarCatalogue(std::string_view bytes, std::string_view name) {
    CheckReport report;
    const std::vector<Line> lines = LinesOf(bytes);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::string where = std::string(name) + ":" + std::to_string(k + 1) + ": ";
        const Line& line = lines[k];
        if (line.endedByCtrlZ && line.text.empty() && k + 1 == lines.size()) {
            // A Ctrl-Z at the start of a line ends the data with no star of its own.
            if (line.bytesAfter > 0) {
                report.findings.push_back(where + "a Ctrl-Z ends the file: the " + std::to_string(line.bytesAfter) +
                                          " bytes after it are not read");
            }
            break;
        }
        ++report.lines;
        CheckStarLine(line.text, where, report.findings);
        // Here the Ctrl-Z follows star text on the same line, so that line is checked and counted
        // as a star before the unread bytes are reported.
        if (line.endedByCtrlZ && line.bytesAfter > 0) {
            report.findings.push_back(where + "a Ctrl-Z ends the file: the " + std::to_string(line.bytesAfter) +
                                      " bytes after it are not read");
        }
    }
    return report;
}

CheckReport CheckSetup(std::string_view bytes, std::string_view name) {
    CheckReport report;
    const std::vector<Line> lines = LinesOf(bytes);
    std::array<std::string, 8> texts;
    // Fields without a line stay empty, and lines after the eighth are not looked at.
    for (std::size_t k = 0; k < texts.size() && k < lines.size(); ++k) texts[k] = std::string(lines[k].text);
    // As LoadSetup reads them: each line cut to its field, then all eight normalised.
    const SetupFields read = SetupFieldsFrom(texts);
    // Normalising works in place, so this copy takes the changes while read keeps the fields as
    // they came from the file.
    SetupFields fields = read;
    ObserverValues values;
    NormaliseAllFields(fields, values);
    const auto readTexts = FieldTexts(read);
    const auto canonical = FieldTexts(fields);
    // In field order. The three zeros fill the places of fields 3 to 5, which are compared as text
    // and never looked up here.
    const std::array<double, 8> numbers = {values.latitude, values.longitude, 0,          0, 0,
                                           values.azimuth,  values.altitude,  values.zoom};
    bool afterEnd = false;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const std::string where = std::string(name) + ":" + std::to_string(k + 1) + ": ";
        const std::string field(MenuItemNames[k].view());
        auto add = [&](const std::string& text) { report.findings.push_back(where + text); };
        if (k >= lines.size()) {
            // One finding speaks for all the absent fields: with six lines, the seventh field is
            // reported and the eighth is passed over.
            if (!afterEnd) {
                add("the file ends before line " + std::to_string(k + 1) + ": the " + field +
                    (k + 1 < texts.size() ? " and the fields after it are" : " is") + " empty, read as " +
                    QuotedBytes(canonical[k]) + (k + 1 < texts.size() ? " and so on" : ""));
            }
            afterEnd = true;
            continue;
        }
        ++report.lines;
        const Line& line = lines[k];
        if (const auto feeds = std::count(line.text.begin(), line.text.end(), kLineFeed); feeds > 0) {
            add(std::to_string(feeds) + " line feed" + (feeds > 1 ? "s" : "") +
                " without a carriage return: the program reads what follows as part of this line");
        }
        // A line longer than its stored field was cut; losing nothing but blanks is not worth a
        // finding.
        if (line.text.size() > readTexts[k].size() && !IsBlank(line.text.substr(readTexts[k].size()))) {
            add("the " + field + " " + QuotedBytes(line.text) + " is cut to its field's " +
                std::to_string(readTexts[k].size()) + " characters: " + QuotedBytes(readTexts[k]));
        }
        // Indexes 0, 1, 5, 6 and 7 hold numbers and match the filled places of the numbers array.
        const bool numeric = k < 2 || k >= 5;
        std::string_view typed = readTexts[k];
        while (!typed.empty() && typed.front() == ' ') typed.remove_prefix(1);
        if (numeric) {
            // Parsed from the text before normalising, so a difference from numbers[k] means that
            // the normaliser changed a readable number.
            const double value = ParseReal(typed);
            if (value == 0 && !SaysZero(typed)) {
                add("the " + field + " " + QuotedBytes(typed) + " is not a number: read as " +
                    QuotedBytes(canonical[k]));
            } else if (value != numbers[k]) {
                add("the " + field + " " + QuotedBytes(typed) + " is out of range: read as " +
                    QuotedBytes(canonical[k]));
            }
        } else if (WithoutPadding(readTexts[k]) != WithoutPadding(canonical[k])) {
            // Compared without padding, so a field that was merely rewritten with other blanks or
            // leading zeros raises no finding.
            add("the " + field + " " + QuotedBytes(readTexts[k]) + " is read as " + QuotedBytes(canonical[k]));
        }
        if (line.endedByCtrlZ && line.bytesAfter > 0) {
            add("a Ctrl-Z ends the file: the " + std::to_string(line.bytesAfter) + " bytes after it are not read");
        }
    }
    return report;
}

std::string ReadFileToCheck(const std::filesystem::path& path, bool catalogue) {
    // The flag selects the set of code locations handed to the reader, so it must match the kind
    // of file.
    FileReader file(path, catalogue ? code_locations::kStarCatalogueReads : code_locations::kSetupReads);
    std::string bytes;
    std::array<char, 65536> piece;
    file.readPieces(piece, [&](std::string_view read) {
        // The same buffer serves every piece, so each is copied out as it arrives.
        bytes.append(read);
        return true;
    });
    file.close();
    return bytes;
}

}  // namespace starchart::render
