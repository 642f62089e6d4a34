#pragma once

// The floor a chart's projection is measured against: only the arithmetic of the projection,
// on the stars' sines and cosines as rows of floats, counting the stars in the field. No
// table, no symbols, no care for the last bits.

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
    for (const StarDirection& d : stars.directions()) {
        sky.sinRightAscension.push_back(static_cast<float>(d.sinRightAscension));
        sky.cosRightAscension.push_back(static_cast<float>(d.cosRightAscension));
        sky.sinDeclination.push_back(static_cast<float>(d.sinDeclination));
        sky.cosDeclination.push_back(static_cast<float>(d.cosDeclination));
    }
    return sky;
}

// Built with every vectorisation the compiler has, and for AVX2 where the processor has it,
// so that the floor is as low as plain arithmetic goes.
std::int64_t CountInFieldFloor(const FloatSky& sky, const ViewGeometry& geometry);

}  // namespace starchart::bench
