#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace starchart::render {

// What --check reports about a file: one finding a line, "NAME:LINE: what the program reads
// there, and why it is not what the line seems to say".
struct CheckReport {
    std::vector<std::string> findings;
    int lines = 0;  // records the program reads from the file
};

// STARS.DAT as the program reads it: groups that are no numbers or hold a sign, sign columns
// holding something else, text in the columns between the groups or past column 28,
// constellations the program does not know, empty lines, lines that stop early, line feeds
// without carriage returns and a Ctrl-Z before the end.
CheckReport CheckStarCatalogue(std::string_view bytes, std::string_view name);

// SETUP as the program reads it: lines cut to their field, values that are no numbers or are
// pulled into range, dates, times and zones read as something else, missing lines, line
// feeds without carriage returns and a Ctrl-Z before the end.
CheckReport CheckSetup(std::string_view bytes, std::string_view name);

// The bytes of a file to check, read whole; a file that cannot be opened or read ends the
// program with the run-time error report, at the locations of the program's own reading.
std::string ReadFileToCheck(const std::filesystem::path& path, bool catalogue);

}  // namespace starchart::render
