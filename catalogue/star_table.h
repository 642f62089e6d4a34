#pragma once

#include <cstdint>
#include <vector>

#include "text/fixed_text.h"

namespace starchart {

// One catalogue star. Angles in radians.
struct StarRecord {
    FixedText<6> code;          // e.g. "ALPCMA": three-character prefix, constellation
    double rightAscension = 0;  // 0 to 2 pi
    double declination = 0;     // negative south
    double magnitude = 0;       // visual magnitude, smaller is brighter
    double colourIndex = 0;     // B-V
};

// The sines and cosines of a star's position, computed once as the star enters the table
// so that a chart costs no trigonometry per star.
struct StarDirection {
    double sinRightAscension = 0;
    double cosRightAscension = 1;
    double sinDeclination = 0;
    double cosDeclination = 1;
};

// The loaded catalogue, slots 1 to starCount() in file order. Sized to the file.
class StarTable {
public:
    void reserve(std::size_t count) {
        records_.reserve(count);
        directions_.reserve(count);
        rightAscensions_.reserve(count);
    }
    void add(const StarRecord& record);

    std::int32_t starCount() const { return static_cast<std::int32_t>(records_.size()); }
    // Slot index, 1 to starCount().
    const StarRecord& operator[](std::int32_t index) const { return records_[index - 1]; }
    const std::vector<StarRecord>& records() const { return records_; }
    const std::vector<StarDirection>& directions() const { return directions_; }
    // The records' right ascensions in a row of their own, for loops that read nothing else
    // of the records.
    const std::vector<double>& rightAscensions() const { return rightAscensions_; }

private:
    std::vector<StarRecord> records_;
    std::vector<StarDirection> directions_;
    std::vector<double> rightAscensions_;
};

}  // namespace starchart
