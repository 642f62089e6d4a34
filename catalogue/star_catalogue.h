#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "catalogue/star_table.h"
#include "files/system_file_calls.h"
#include "machine/file_access.h"

namespace starchart {

// One STARS.DAT line (its first 28 characters count) as a star.
StarRecord ConvertStarLine(std::string_view line);

// Reads the bytes of a whole STARS.DAT.
StarTable ReadStarCatalogue(std::string_view bytes);

// Reads STARS.DAT from a file in pieces of a fixed size, so a file of long lines or of
// millions of lines needs no memory beyond its table; the lines of a large one are converted
// on threads of their own (ParallelStarReader). A failed open, read or close ends the program
// with the run-time error report. A file that may never end (anything but a regular file)
// calls whileReading after every piece and while it sends nothing, and any file after a read
// a signal interrupted, so that the program can be stopped meanwhile.
StarTable ReadStarCatalogueFile(const std::filesystem::path& path, const HostFileCalls& calls = SystemFileCalls(),
                                const std::function<void()>& whileReading = {});

}  // namespace starchart
