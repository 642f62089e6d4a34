// Included ahead of every file of the web build: Emscripten 3.1.6's C++ library predates
// std::bit_cast, which its compiler has built in.
#pragma once

#include <bit>

#ifndef __cpp_lib_bit_cast
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
