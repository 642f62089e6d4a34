#include "catalogue/star_table.h"

#include <sys/mman.h>

#include <cmath>
#include <cstdint>

#include "catalogue/star_look.h"

namespace starchart {

namespace {

// A table of a million stars fills some twenty thousand pages as it is written, each a fault
// of its own; in pages of 2 MiB, where the system gives them, it is a few dozen.
template <class T>
void ReserveInLargePages(std::vector<T>& row, std::size_t count) {
    row.reserve(count);
    constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(row.data());
    const std::uintptr_t end = start + row.capacity() * sizeof(T);
    const std::uintptr_t first = (start + kLargePage - 1) & ~(kLargePage - 1);
    if (end > first + kLargePage)
        ::madvise(reinterpret_cast<void*>(first), (end - first) & ~(kLargePage - 1), MADV_HUGEPAGE);
}

}  // namespace

void StarTable::reserve(std::size_t count) {
    ReserveInLargePages(records_, count);
    ReserveInLargePages(directions_, count);
    ReserveInLargePages(rough_.x, count);
    ReserveInLargePages(rough_.y, count);
    ReserveInLargePages(rough_.z, count);
    ReserveInLargePages(looks_, count);
}

void StarTable::add(const StarRecord& record) {
    add(record, {std::sin(record.rightAscension), std::cos(record.rightAscension), std::sin(record.declination),
                 std::cos(record.declination)});
}

void StarTable::add(const StarRecord& record, const StarDirection& direction) {
    records_.push_back(record);
    directions_.push_back(direction);
    rough_.x.push_back(static_cast<float>(direction.cosDeclination * direction.cosRightAscension));
    rough_.y.push_back(static_cast<float>(direction.cosDeclination * direction.sinRightAscension));
    rough_.z.push_back(static_cast<float>(direction.sinDeclination));
    looks_.push_back(StarLookOf(record.magnitude, record.colourIndex));
}

}  // namespace starchart
