#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "catalogue/sine_cache.h"
#include "catalogue/star_line_cutter.h"
#include "catalogue/star_table.h"

namespace starchart {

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

}  // namespace starchart
