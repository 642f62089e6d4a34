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
    // A right ascension has a place of its own for each tenth of a minute of time from 0 to
    // 27 hours, a declination for each arc-minute either side of 0, so that a catalogue's
    // angles never push each other out; any other angle shares a place, and is only ever
    // computed again.
    SineCosine ofRightAscension(double angle) { return of(rightAscensions_, angle, angle * kTenthsPerRadian); }
    SineCosine ofDeclination(double angle) {
        const double place = (angle < 0 ? -angle : angle) * kArcMinutesPerRadian;
        return of(declinations_, angle, angle < 0 ? place + kSize / 2 : place);
    }

private:
    static constexpr std::size_t kSize = std::size_t{1} << 14;
    static constexpr double kTenthsPerRadian = 600 / 0.2617993878;
    // The catalogue's pi / 180 (FAITHFUL.md, "Each constant's digits").
    static constexpr double kArcMinutesPerRadian = 60 / 0.0174532925;
    // The angle's bits, so that -0 and 0 stay apart; an empty entry holds 0 with the values
    // of angle 0, which are right.
    struct Entry {
        std::uint64_t angle = 0;
        SineCosine values{0, 1};
    };
    using Entries = std::array<Entry, kSize>;
    // place: the angle in the units of its kind, plus half the entries for a negative one.
    static SineCosine of(Entries& entries, double angle, double place);

    Entries rightAscensions_{};
    Entries declinations_{};
};

}  // namespace starchart
