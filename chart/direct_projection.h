#pragma once

#include "catalogue/star_table.h"
#include "chart/view_geometry.h"

namespace starchart {

// Where a star lands: whether inside the field and, if so, its screen position.
struct ScreenPosition {
    bool inField = false;
    double x = 0;
    double y = 0;
};

// One chart's projection by the formulas on a star's own right ascension and declination in
// double precision: where the chart draws each star, and where an overlay puts anything it
// places on the sky.
class DirectProjection {
public:
    explicit DirectProjection(const ViewGeometry& geometry) : geometry_(geometry) {}

    ScreenPosition projectDirectly(const StarRecord& star) const;
    const ViewGeometry& geometry() const { return geometry_; }

private:
    const ViewGeometry& geometry_;
};

}  // namespace starchart
