#pragma once

#include <sys/mman.h>

#include <cstdint>
#include <vector>

namespace starchart {

// Reserves room for count values. A row of a million stars fills some twenty thousand pages
// as it is written, each a fault of its own; in pages of 2 MiB, where the system gives them,
// it is a few dozen.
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

// A row's room, reserved and not yet all written.
struct ReservedRoom {
    void* start;
    std::size_t bytes;
};
template <class T>
ReservedRoom RoomOf(const std::vector<T>& row) {
    return {const_cast<T*>(row.data()), row.capacity() * sizeof(T)};
}

// Asks the system for every whole page of the rooms now, each mapped and zeroed, leaving
// whatever was written in them as it is: a thread of its own can do it for a row while
// another fills it, which then finds its pages ready. Nothing where the system has no such
// call.
inline void MapPagesOf(const std::vector<ReservedRoom>& rooms) {
#ifdef MADV_POPULATE_WRITE
    constexpr std::uintptr_t kPage = 4096;
    for (const ReservedRoom& room : rooms) {
        const auto start = reinterpret_cast<std::uintptr_t>(room.start);
        const std::uintptr_t first = (start + kPage - 1) & ~(kPage - 1), end = (start + room.bytes) & ~(kPage - 1);
        if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
    }
#else
    (void)rooms;
#endif
}

}  // namespace starchart
