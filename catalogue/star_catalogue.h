#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "catalogue/sine_cache.h"
#include "catalogue/star_line_cutter.h"
#include "catalogue/star_table.h"
#include "files/system_file_calls.h"
#include "machine/file_access.h"

namespace starchart {

// One STARS.DAT line (its first 28 characters count) as a star.
StarRecord ConvertStarLine(std::string_view line);

// Adds the stars of lines to a table. A large catalogue repeats its angles: once an adder has
// added enough stars, their sines and cosines are taken from a cache, the very values that
// working them out gives.
class StarAdder {
public:
    void add(StarTable& table, std::string_view line);
    // The lines a piece of the file ended, in their order.
    void add(StarTable& table, const StarLineCutter::Cut& lines);

private:
    std::int32_t added_ = 0;
    std::unique_ptr<SineCache> sines_;
};

// Turns the bytes of STARS.DAT, handed over in pieces of any size, into stars of a table, its
// lines as StarLineCutter cuts them.
class StarCatalogueReader {
public:
    explicit StarCatalogueReader(StarTable& table) : table_(table) {}

    void feed(std::string_view bytes);
    // The physical end: a line still open is a star.
    void finish();
    // A Ctrl-Z has ended the data; later bytes are not looked at.
    bool ended() const { return cutter_.ended(); }

private:
    StarTable& table_;
    StarLineCutter cutter_;
    StarAdder adder_;
};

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
