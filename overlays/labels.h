#pragma once

#include <string>
#include <vector>

#include "catalogue/star_table.h"
#include "chart/direct_projection.h"
#include "chart/plotted_table.h"
#include "machine/machine.h"
#include "overlays/body_symbols.h"
#include "overlays/constellation_figures.h"
#include "overlays/overlay_drawing.h"

namespace starchart {

inline constexpr std::uint8_t kStarNameColour = 7;           // light grey
inline constexpr std::uint8_t kConstellationNameColour = 3;  // cyan

// Where labels go: each where it covers no other label, nothing kept clear and, for a
// named thing, not the thing itself; where it can, no star either.
class LabelLayout {
public:
    explicit LabelLayout(PixelBox area) : area_(area) {}
    // Keeps a box clear of every later label.
    void keepClear(const PixelBox& box) { taken_.push_back(box); }
    // The first of the candidate top-left corners where a label of this size fits, covering
    // none of the boxes to avoid if a corner allows that; false when none fits. The label's
    // box is then taken.
    bool place(int width, int height, const std::vector<std::pair<int, int>>& corners,
               const std::vector<PixelBox>& avoid, int& x, int& y);
    // The labels' boxes and the boxes kept clear, in the order they were taken.
    const std::vector<PixelBox>& taken() const { return taken_; }

private:
    PixelBox area_;
    std::vector<PixelBox> taken_;
};

// A named thing drawn on the chart besides stars and bodies: its label and its symbol's box.
struct NamedBox {
    std::string text;
    PixelBox box;
    std::uint8_t colour = 0;
};

// The proper names of the recorded stars that have one, of the bodies drawn and of the other
// things named, beside them; then each constellation's name (the full name where the figure is wide enough for
// it, else its three letters) at the middle of its figure's ends that are on the chart.
void DrawLabels(Machine& machine, const ViewGeometry& geometry, const DirectProjection& projection,
                const StarTable& stars, const PlottedTable& plotted, const std::vector<DrawnBody>& bodies,
                const std::vector<NamedBox>& others, const ConstellationFigures& figures,
                const std::vector<PlacedLine>& lines, LabelLayout& layout);

}  // namespace starchart
