/*
 * Keeps the stars in parallel rows, where one position in every row is the same star: its record,
 * its look byte and the three floats of its direction. The directions live either in rough_, in
 * table order, or in skyOrder_. skyOrder() moves them over when first asked, and adding stars
 * moves them back first, because new ones are appended in table order.
 */
#include "catalogue/star_table.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "catalogue/large_pages.h"
#include "catalogue/sky_order.h"
#include "catalogue/star_look.h"

namespace starchart {

StarTable::StarTable() : rough_(std::make_unique<RoughDirections>()) {}
StarTable::~StarTable() = default;

// A copy shares the sky order, which no table changes once it is made.
StarTable::StarTable(const StarTable& other)
    : records_(other.records_),
      looks_(other.looks_),
      rough_(std::make_unique<RoughDirections>(*other.rough_)),
      skyOrder_(other.skyOrder_),
      chartedBefore_(other.chartedBefore_) {}

StarTable& StarTable::operator=(const StarTable& other) {
    // The copy is complete before anything here is replaced, so an allocation that fails in it
    // leaves this table as it was.
    if (this != &other) *this = StarTable(other);
    return *this;
}

// A table moved from is an empty table, with rows of its own.
StarTable::StarTable(StarTable&& other)
    : records_(std::move(other.records_)),
      looks_(std::move(other.looks_)),
      rough_(std::make_unique<RoughDirections>(std::move(*other.rough_))),
      skyOrder_(std::move(other.skyOrder_)),
      chartedBefore_(std::exchange(other.chartedBefore_, false)) {}

StarTable& StarTable::operator=(StarTable&& other) noexcept {
    records_ = std::move(other.records_);
    looks_ = std::move(other.looks_);
    *rough_ = std::move(*other.rough_);
    skyOrder_ = std::move(other.skyOrder_);
    chartedBefore_ = std::exchange(other.chartedBefore_, false);
    return *this;
}

void StarTable::reserve(std::size_t count) {
    ReserveInLargePages(records_, count);
    ReserveInLargePages(rough_->x, count);
    ReserveInLargePages(rough_->y, count);
    ReserveInLargePages(rough_->z, count);
    ReserveInLargePages(looks_, count);
}

std::vector<ReservedRoom> StarTable::reservedRooms() const {
    return {RoomOf(records_), RoomOf(rough_->x), RoomOf(rough_->y), RoomOf(rough_->z), RoomOf(looks_)};
}

void StarTable::add(const StarRecord& record) {
    add(record, {std::sin(record.rightAscension), std::cos(record.rightAscension), std::sin(record.declination),
                 std::cos(record.declination)});
}

void StarTable::putBackInTableOrder() {
    // Works on a copy, as other tables may hold the same sky order; reset gives up this table's
    // share alone.
    if (skyOrder_) {
        *rough_ = TableOrderOf(SkyOrder(*skyOrder_));
        skyOrder_.reset();
    }
}

void StarTable::add(const StarRecord& record, const StarDirection& direction) {
    putBackInTableOrder();
    records_.push_back(record);
    // A unit vector: right ascension pi/2 on the equator gives (0, 1, 0).
    rough_->x.push_back(static_cast<float>(direction.cosDeclination * direction.cosRightAscension));
    rough_->y.push_back(static_cast<float>(direction.cosDeclination * direction.sinRightAscension));
    rough_->z.push_back(static_cast<float>(direction.sinDeclination));
    // Magnitude 2.0 with colour index 0.6 is size class 2 and colour 14, so the look is 2 * 16 +
    // 14 = 46.
    looks_.push_back(StarLookOf(record.magnitude, record.colourIndex));
}

namespace {

template <class T>
void MoveAfter(std::vector<T>& row, std::vector<T>& part) {
    row.insert(row.end(), part.begin(), part.end());
    part.clear();
}

}  // namespace

void StarTable::moveStarsFrom(StarTable& part) {
    // In sky order a table's direction rows are empty, so both tables are put back first, or the
    // rows would fall out of step. part must be another table.
    putBackInTableOrder();
    part.putBackInTableOrder();
    MoveAfter(records_, part.records_);
    MoveAfter(rough_->x, part.rough_->x);
    MoveAfter(rough_->y, part.rough_->y);
    MoveAfter(rough_->z, part.rough_->z);
    MoveAfter(looks_, part.looks_);
}

const SkyOrder* StarTable::skyOrderForChart() const {
    if (!skyOrder_ && !chartedBefore_) {
        chartedBefore_ = true;
        return nullptr;
    }
    return &skyOrder();
}

const SkyOrder& StarTable::skyOrder() const {
    if (!skyOrder_) {
        // A const method can do this because rough_ itself stays and only what it points to is
        // emptied. looks_ keeps its table order; the sky order gets a rearranged copy.
        SkyOrder order = SkyOrderOf(std::move(*rough_));
        order.looks = LooksInSkyOrder(looks_, order.slotAt);
        skyOrder_ = std::make_shared<const SkyOrder>(std::move(order));
    }
    return *skyOrder_;
}

}  // namespace starchart
