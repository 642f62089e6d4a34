#include "catalogue/star_look.h"

namespace starchart {

namespace {

// The size classes below the discs, 0.753 magnitudes wide.
constexpr double kSizeClassStart = 0.197;
constexpr double kSizeClassWidth = 0.753;

}  // namespace

std::int16_t StarColourFor(double colourIndex) {
    // The first band whose bound the index is below: the bounds rise, so that is the number of
    // bounds it is not below. Counted without branches, as colour indices come in no order.
    static constexpr std::int16_t kBandColours[6] = {1, 9, 15, 14, 12, 4};
    const int band = !(colourIndex < -0.2) + !(colourIndex < 0) + !(colourIndex < 0.5) + !(colourIndex < 1.0) +
                     !(colourIndex < 1.5);
    return kBandColours[band];
}

std::uint8_t StarLookOf(double magnitude, double colourIndex) {
    auto colour = static_cast<std::uint8_t>(StarColourFor(colourIndex));
    if (magnitude < kFaintestDisc) return colour;
    // Classes from 7 on are all alike, so the class is cut there before it is narrowed: an
    // absurdly faint magnitude (a column reading 9e9), or one that is not a number, is a dark
    // grey dot, not an overflow.
    const double classValue = (magnitude - kSizeClassStart) / kSizeClassWidth;
    const int sizeClass = classValue < 7 ? static_cast<int>(classValue) : 7;
    if (sizeClass > 5) colour = sizeClass == 6 ? 7 : 8;
    const int symbol = sizeClass > 4 ? 4 : sizeClass;
    return static_cast<std::uint8_t>(symbol * 16 + colour);
}

}  // namespace starchart
