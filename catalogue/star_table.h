#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "text/fixed_text.h"

namespace starchart {

// The fast path's rows (sky_order.h, large_pages.h): only a chart and a reader look into them.
struct RoughDirections;
struct SkyOrder;
struct ReservedRoom;

// One catalogue star. Angles in radians.
struct StarRecord {
    FixedText<6> code;          // e.g. "ALPCMA": three-character prefix, constellation
    double rightAscension = 0;  // 0 to 2 pi
    double declination = 0;     // negative south
    double magnitude = 0;       // visual magnitude, smaller is brighter
    double colourIndex = 0;     // B-V
};

// The sines and cosines of a star's position, for a reader that has them at hand: the table
// keeps its direction from them.
struct StarDirection {
    double sinRightAscension = 0;
    double cosRightAscension = 1;
    double sinDeclination = 0;
    double cosDeclination = 1;
};

// The loaded catalogue, slots 1 to starCount() in file order. Sized to the file.
// The stars' directions are kept in table order as the table fills. Putting them in sky order
// costs about what a few wide charts do and makes every chart after it cheaper, so a table is
// put in sky order as it is charted a second time (one chart alone, as a render draws, is
// cheaper without it). Not to be charted from two threads at once.
class StarTable {
public:
    StarTable();
    ~StarTable();
    StarTable(const StarTable& other);
    StarTable& operator=(const StarTable& other);
    StarTable(StarTable&&);
    StarTable& operator=(StarTable&&) noexcept;

    void reserve(std::size_t count);
    // The rows' room, as reserve left it.
    std::vector<ReservedRoom> reservedRooms() const;
    void add(const StarRecord& record);
    // For a reader that has the sines and cosines of the star's angles at hand.
    void add(const StarRecord& record, const StarDirection& direction);
    // Adds the stars of part after these, as though each were added in turn, and empties part,
    // which keeps its room for more.
    void moveStarsFrom(StarTable& part);

    std::int32_t starCount() const { return static_cast<std::int32_t>(records_.size()); }
    // Slot index, 1 to starCount().
    const StarRecord& operator[](std::int32_t index) const { return records_[index - 1]; }
    const std::vector<StarRecord>& records() const { return records_; }
    // Each star's StarLookOf, from 0.
    const std::vector<std::uint8_t>& looks() const { return looks_; }
    // The stars' directions in table order; empty once they are in sky order.
    const RoughDirections& roughDirections() const { return *rough_; }
    // The stars' directions in sky order, put so now if they are not.
    const SkyOrder& skyOrder() const;
    // For a chart: none the first time a table is charted, unless it is in sky order already;
    // after that the sky order.
    const SkyOrder* skyOrderForChart() const;

private:
    // A table in sky order that is to grow: its directions back in table order.
    void putBackInTableOrder();

    std::vector<StarRecord> records_;
    std::vector<std::uint8_t> looks_;
    // In table order until the sky order is made from them (by a const table too, as it is
    // charted); a star added after that puts them back. Never null.
    std::unique_ptr<RoughDirections> rough_;
    mutable std::shared_ptr<const SkyOrder> skyOrder_;
    mutable bool chartedBefore_ = false;
};

}  // namespace starchart
