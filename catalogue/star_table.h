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

// The stars' directions as unit vectors in single precision, each coordinate in a row of its
// own: x towards right ascension 0, y towards 6 hours, z towards the north pole. A chart's
// first pass turns them all with one matrix, in vector code, to find the few stars that
// may fall in its field.
struct RoughDirections {
    std::vector<float> x, y, z;
};

// The loaded catalogue, slots 1 to starCount() in file order. Sized to the file.
class StarTable {
public:
    void reserve(std::size_t count);
    void add(const StarRecord& record);
    // For a reader that has the sines and cosines of the star's angles at hand.
    void add(const StarRecord& record, const StarDirection& direction);

    std::int32_t starCount() const { return static_cast<std::int32_t>(records_.size()); }
    // Slot index, 1 to starCount().
    const StarRecord& operator[](std::int32_t index) const { return records_[index - 1]; }
    const std::vector<StarRecord>& records() const { return records_; }
    const std::vector<StarDirection>& directions() const { return directions_; }
    const RoughDirections& roughDirections() const { return rough_; }
    // Each star's StarLookOf, from 0.
    const std::vector<std::uint8_t>& looks() const { return looks_; }

private:
    std::vector<StarRecord> records_;
    std::vector<StarDirection> directions_;
    RoughDirections rough_;
    std::vector<std::uint8_t> looks_;
};

}  // namespace starchart
