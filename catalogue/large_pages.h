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

}  // namespace starchart
