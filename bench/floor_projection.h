#pragma once

// The floor a chart's projection is measured against: only the arithmetic of the projection,
// on the stars' sines and cosines as rows of floats, counting the stars in the field. No
// table, no symbols, no care for the last bits.

#include <cmath>
#include <cstdint>
#include <vector>

#include "catalogue/star_table.h"
#include "chart/chart_constants.h"
#include "chart/view_geometry.h"

namespace starchart::bench {

struct FloatSky {
    std::vector<float> sinRightAscension, cosRightAscension, sinDeclination, cosDeclination;
};

inline FloatSky FloatSkyOf(const StarTable& stars) {
    FloatSky sky;
    for (const StarRecord& star : stars.records()) {
        sky.sinRightAscension.push_back(static_cast<float>(std::sin(star.rightAscension)));
        sky.cosRightAscension.push_back(static_cast<float>(std::cos(star.rightAscension)));
        sky.sinDeclination.push_back(static_cast<float>(std::sin(star.declination)));
        sky.cosDeclination.push_back(static_cast<float>(std::cos(star.declination)));
    }
    return sky;
}

// Built with every vectorisation the compiler has, and for AVX2 where the processor has it,
// so that the floor is as low as plain arithmetic goes.
std::int64_t CountInFieldFloor(const FloatSky& sky, const ViewGeometry& geometry);

}  // namespace starchart::bench
