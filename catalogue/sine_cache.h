#pragma once

#include <array>
#include <cstdint>

namespace starchart {

// Sines and cosines of angles met before. A catalogue spells its positions in whole tenths
// of a minute of time and whole arc-minutes, so a large one repeats the same few thousand
// angles over and over; each is computed once and then found again, the very same values.
class SineCache {
public:
    struct SineCosine {
        double sine, cosine;
    };
    SineCosine of(double angle);

private:
    static constexpr int kBits = 14;
    // The angle's bits, so that -0 and 0 stay apart; an empty entry holds 0 with the values
    // of angle 0, which are right.
    struct Entry {
        std::uint64_t angle = 0;
        SineCosine values{0, 1};
    };
    std::array<Entry, std::size_t{1} << kBits> entries_{};
};

}  // namespace starchart
