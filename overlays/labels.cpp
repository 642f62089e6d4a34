/*
 * Puts names beside stars, bodies and other marked things, then constellation names over their
 * figures, without letting one label cover another. DrawLabels gathers the named things, reserves
 * their boxes in the layout, and asks it for a free spot for each text, drawing only those that
 * get one. The layout keeps each box it grants, so earlier requests win: stars first, then bodies,
 * the other things and last the constellations. A caller's layout may already hold boxes, and
 * these are respected too.
 */
#include "overlays/labels.h"

#include <algorithm>

#include "catalogue/naming.h"
#include "chart/star_symbols.h"

namespace starchart {

namespace {

constexpr int kGap = 1;  // pixels between a label and what it names

// The box a star's symbol covers around its truncated position.
PixelBox StarBox(const StarRecord& star, int x, int y) {
    // A disc, else a symbol of at most 2x2 with a pixel against each side.
    const int reach = star.magnitude < kFaintestDisc ? DiscRadiusFor(star.magnitude) : 1;
    // Boxes include their right and bottom edges. A small symbol at x = 100 gets columns 99 to
    // 102: the two it may fill and one on each side.
    return {x - reach, y - reach, x + reach + 1, y + reach + 1};
}

// Right of the box, left of it, above and below, each at the middle of the side.
std::vector<std::pair<int, int>> CornersBeside(const PixelBox& box, int width, int height) {
    // The added 1 makes up for the inclusive edge: rows 50 to 53 with a height of 8 give 104 / 2 -
    // 4 = 48, so the label spans rows 48 to 55, centred on the box.
    const int middleY = (box.top + box.bottom + 1) / 2 - height / 2;
    const int middleX = (box.left + box.right + 1) / 2 - width / 2;
    return {{box.right + 1 + kGap, middleY},
            {box.left - kGap - width, middleY},
            {middleX, box.top - kGap - height},
            {middleX, box.bottom + 1 + kGap}};
}

}  // namespace

bool LabelLayout::place(int width, int height, const std::vector<std::pair<int, int>>& corners,
                        const std::vector<PixelBox>& avoid, int& x, int& y) {
    auto covers = [](const std::vector<PixelBox>& boxes, const PixelBox& box) {
        return std::any_of(boxes.begin(), boxes.end(), [&](const PixelBox& b) { return b.overlaps(box); });
    };
    // The first pass refuses corners that touch a box to avoid, the second allows them. A later
    // corner free of stars therefore beats an earlier one that covers a star, while the area and
    // the taken boxes bind in both passes.
    for (const bool avoiding : {true, false}) {
        for (const auto& [left, top] : corners) {
            const PixelBox box{left, top, left + width - 1, top + height - 1};
            if (!box.inside(area_) || covers(taken_, box) || (avoiding && covers(avoid, box))) continue;
            taken_.push_back(box);
            x = left;
            y = top;
            return true;
        }
    }
    // Nothing is taken here, and x and y keep the caller's values.
    return false;
}

void DrawLabels(Machine& machine, const ViewGeometry& geometry, const DirectProjection& projection,
                const StarTable& stars, const PlottedTable& plotted, const std::vector<DrawnBody>& bodies,
                const std::vector<NamedBox>& others, const ConstellationFigures& figures,
                const std::vector<PlacedLine>& lines, LabelLayout& layout) {
    const PixelBox sky = SkyArea(geometry);
    // Every named thing first keeps its own place clear, so that no label covers another's
    // star or body.
    std::vector<NamedBox> named;
    std::vector<PixelBox> starBoxes;
    // The plotted table's entries are counted from 1, so the last index is the count itself.
    for (std::int32_t k = 1; k <= plotted.recordedCount(); ++k) {
        const PlottedStar& entry = plotted.entry(k);
        const StarRecord& star = stars[entry.starIndex];
        // Added before the name and sky tests, so that nameless stars are avoided too.
        starBoxes.push_back(StarBox(star, entry.x, entry.y));
        const auto name = FindProperName(star.code.view());
        if (!name || !sky.contains(entry.x, entry.y)) continue;
        named.push_back({name->str(), StarBox(star, entry.x, entry.y), kStarNameColour});
    }
    for (const DrawnBody& body : bodies) {
        if (!sky.contains(body.x, body.y)) continue;
        named.push_back({std::string(BodyName(body.body)), body.box, BodyColour(body.body)});
    }
    named.insert(named.end(), others.begin(), others.end());
    // All boxes are reserved before the first label is placed; otherwise an early label could
    // settle on a thing named later.
    for (const NamedBox& n : named) layout.keepClear(n.box);
    for (const NamedBox& n : named) {
        int x = 0, y = 0;
        if (layout.place(TextWidth(n.text), kGlyphSize, CornersBeside(n.box, TextWidth(n.text), kGlyphSize), starBoxes,
                         x, y)) {
            DrawText8x8(machine, x, y, n.text, n.colour, sky);
        }
    }

    // Constellations: the middle and the spread of their ends on the chart.
    struct Spread {
        double sumX = 0, sumY = 0;
        int count = 0;
        // Starting values past either side, so the first end counted replaces both.
        int left = 320, right = -1;
    };
    std::vector<Spread> spreads(figures.constellations.size());
    for (const PlacedLine& line : lines) {
        for (const SkyDirection& end : line.ends) {
            const ScreenPosition p = PlaceOnChart(projection, end);
            if (!p.inField || !sky.contains(static_cast<int>(p.x), static_cast<int>(p.y))) continue;
            // An end shared by several lines is counted once for each, which draws the middle
            // toward the figure's junctions. The line's constellation must be a valid index into
            // the figures' constellations.
            Spread& s = spreads[line.constellation];
            s.sumX += p.x;
            s.sumY += p.y;
            ++s.count;
            s.left = std::min(s.left, static_cast<int>(p.x));
            s.right = std::max(s.right, static_cast<int>(p.x));
        }
    }
    for (std::size_t c = 0; c < spreads.size(); ++c) {
        const Spread& s = spreads[c];
        // Also keeps the averages below from dividing by zero.
        if (s.count == 0) continue;
        const Constellation& constellation = figures.constellations[c];
        // A name 40 pixels wide is written in full when the ends span columns 100 to 140, but
        // shortened at 100 to 139. A single visible end spans 0.
        const std::string& text = TextWidth(constellation.name) <= s.right - s.left ? constellation.name
                                                                                    : constellation.abbreviation;
        const int width = TextWidth(text);
        const int cx = static_cast<int>(s.sumX / s.count) - width / 2;
        const int cy = static_cast<int>(s.sumY / s.count) - kGlyphSize / 2;
        // The middle, else a little above, below or to a side of it.
        const std::vector<std::pair<int, int>> corners{{cx, cy},      {cx, cy - 10}, {cx, cy + 10},
                                                       {cx - 12, cy}, {cx + 12, cy}, {cx, cy - 20},
                                                       {cx, cy + 20}, {cx - 24, cy}, {cx + 24, cy}};
        int x = 0, y = 0;
        if (layout.place(width, kGlyphSize, corners, starBoxes, x, y)) {
            DrawText8x8(machine, x, y, text, kConstellationNameColour, sky);
        }
    }
}

}  // namespace starchart
