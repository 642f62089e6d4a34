/*
 * Draws lines of right ascension, circles of declination and the ecliptic over the chart's field,
 * and writes their labels in a separate pass. DrawCoordinateGrid chooses a spacing, passes over
 * the lines that lie too far from the field's centre and hands the others to LineDrawer as
 * functions of one parameter. LineDrawer samples each line in the true frame, turns the points to
 * the chart's right ascension, projects them and records at most one label per line. The labels
 * are returned undrawn, so that DrawGridLabels can later fit them into a LabelLayout.
 */
#include "overlays/coordinate_grid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

#include "chart/chart_constants.h"
#include "overlays/overlay_drawing.h"
#include "overlays/sky_points.h"
#include "sky/true_frame.h"
#include "text/number_conversions.h"

namespace starchart {

namespace {

constexpr double kDegree = std::numbers::pi / 180;
// A line is followed in steps of a degree, and where such a step comes near the field, in
// steps of about a pixel.
constexpr double kCoarseStep = 1.0 * kDegree;
// Beyond this many steps the points lie more than a pixel apart, but the line stays unbroken
// because successive points are joined.
constexpr int kMostFineSteps = 4096;

// A line of the true frame as a function of its parameter, and the parameter's range.
struct GridLine {
    std::function<void(double, double&, double&)> place;  // parameter to right ascension, declination
    double from = 0, to = 0;
    std::uint8_t colour = kGridColour;
    // Left empty, the line is drawn without a label, as the ecliptic is.
    std::string label;
    bool declination = false;
};

std::string NumberText(double value) {
    // As few decimals as the value needs, at most two.
    std::string text = FormatFixed(value, 0, 2);
    while (text.back() == '0') text.pop_back();
    // The decimal point stops the loop above, so a whole number keeps its own zeros: "10.00"
    // becomes "10." and then "10".
    if (text.back() == '.') text.pop_back();
    return text;
}

// Takes minutes of time: 80 gives "1h20m" and 120 gives "2h".
std::string RightAscensionLabel(int minutes) {
    const int hours = minutes / 60, rest = minutes % 60;
    return std::to_string(hours) + "h" + (rest == 0 ? "" : std::to_string(rest) + "m");
}

std::string DeclinationLabel(double degrees) {
    return (degrees > 0 ? "+" : degrees < 0 ? "-" : "") + NumberText(std::abs(degrees));
}

class LineDrawer {
public:
    // Keeps references to machine, geometry and projection, which must outlive the drawer. The
    // reach goes two coarse steps beyond the field's radius, so that a line entering the field
    // between two samples is still followed finely.
    LineDrawer(Machine& machine, const ViewGeometry& geometry, const DirectProjection& projection,
               double trueSiderealTime)
        : machine_(machine),
          geometry_(geometry),
          projection_(projection),
          siderealTime_(trueSiderealTime),
          centre_(HorizonDirection(geometry, geometry.azimuthRad, geometry.altitudeRad)),
          reach_(FieldRadius(geometry) + 2 * kCoarseStep),
          pixelsPerRadian_(kColumnsPerUnit * geometry.zoom),
          sky_(SkyArea(geometry)) {}

    SkyDirection onChart(double rightAscension, double declination) const {
        return {ChartRightAscensionOf(rightAscension, geometry_, siderealTime_), declination};
    }

    const SkyDirection& centre() const { return centre_; }
    double reach() const { return reach_; }

    // Draws the line and adds a label where it leaves the sky, nearest the edge that suits it:
    // the sides for declination, the top and bottom for right ascension.
    void draw(const GridLine& line, std::vector<GridLabel>& labels) {
        const int coarse = std::max(1, static_cast<int>(std::ceil((line.to - line.from) / kCoarseStep)));
        const double step = (line.to - line.from) / coarse;
        bool previousIn = false, previousVisible = false;
        int previousX = 0, previousY = 0;
        bool haveLabel = false;
        GridLabel best;
        int bestDistance = 0;
        // Keeps the candidate nearest a suitable edge, the earlier one on a tie. A declination
        // circle crossing 2 pixels from the left side and 40 from the right is labelled at the
        // left.
        auto consider = [&](int x, int y) {
            const int distance = line.declination ? std::min(x - sky_.left, sky_.right - x)
                                                  : std::min(y - sky_.top, sky_.bottom - y);
            if (!haveLabel || distance < bestDistance) {
                best = {line.label, x, y, line.declination};
                bestDistance = distance;
                haveLabel = true;
            }
        };
        SkyDirection previousPoint{};
        for (int k = 0; k <= coarse; ++k) {
            double ra = 0, dec = 0;
            line.place(line.from + k * step, ra, dec);
            const SkyDirection point = onChart(ra, dec);
            const bool near = AngleBetween(point, centre_) <= reach_;
            // One end within reach is enough, so the steps on which a line comes in and goes out
            // are both traced.
            if (k > 0 && (near || AngleBetween(previousPoint, centre_) <= reach_)) {
                const double length = AngleBetween(previousPoint, point);
                // The count follows the true length on the sky. At 1000 pixels per radian, a
                // degree along the equator is 17.5 pixels and takes 18 steps, while a degree of
                // right ascension at declination 60 is half as long and takes 9. The lower limit
                // of 1 keeps the division by fine valid where the length is zero, as at a pole.
                const int fine = std::clamp(static_cast<int>(std::ceil(length * pixelsPerRadian_)), 1, kMostFineSteps);
                for (int f = 1; f <= fine; ++f) {
                    line.place(line.from + (k - 1 + static_cast<double>(f) / fine) * step, ra, dec);
                    const ScreenPosition p = PlaceOnChart(projection_, onChart(ra, dec));
                    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
                    const bool visible = p.inField && sky_.contains(x, y);
                    if (p.inField) {
                        // Joined only to a point that was itself in the field; otherwise a stroke
                        // would run in from a position that has no place on the chart.
                        if (previousIn) {
                            DrawClippedLine(machine_, previousX, previousY, x, y, line.colour, kInsideFrame);
                        } else {
                            PutClippedPixel(machine_, x, y, line.colour, kInsideFrame);
                        }
                    }
                    if (!line.label.empty()) {
                        // A line already visible at its first traced point counts as entering
                        // there, so each labelled line that shows in the sky gets a candidate.
                        if (visible && !previousVisible) consider(x, y);
                        if (!visible && previousVisible) consider(previousX, previousY);
                    }
                    previousIn = p.inField;
                    previousVisible = visible;
                    previousX = x;
                    previousY = y;
                }
            } else {
                // Forgetting the previous point keeps a line that comes back into reach from being
                // joined across the gap.
                previousIn = false;
                if (previousVisible && !line.label.empty()) consider(previousX, previousY);
                previousVisible = false;
            }
            previousPoint = point;
        }
        if (haveLabel) labels.push_back(best);
    }

private:
    Machine& machine_;
    const ViewGeometry& geometry_;
    const DirectProjection& projection_;
    double siderealTime_;
    SkyDirection centre_;
    double reach_;
    double pixelsPerRadian_;
    PixelBox sky_;
};

}  // namespace

// Both loops go from coarse to fine and store the value before testing it, so the finest stays
// when none fits. With a half width of 7 degrees, declination takes 5. At declination 60, where
// closing is 0.5, lines an hour apart stand 7.5 degrees apart, too wide, so 30 minutes is taken
// and stored as 7.5 degrees.
GridSpacing GridSpacingAt(double zoom, double declination) {
    // Half the field's width, in degrees.
    const double half = std::atan(kFieldHalfWidth / zoom) / kDegree;
    // Lines of right ascension close up toward the poles.
    const double closing = std::max(std::cos(declination), 0.01);
    GridSpacing spacing;
    for (const double d : {10.0, 5.0, 2.0, 1.0, 0.5, 0.25}) {
        spacing.declination = d;
        if (d <= half) break;
    }
    for (const double minutes : {60.0, 30.0, 20.0, 10.0, 5.0, 2.0, 1.0}) {
        spacing.rightAscension = minutes / 4;
        if (minutes / 4 * closing <= half) break;
    }
    return spacing;
}

std::vector<GridLabel> DrawCoordinateGrid(Machine& machine, const ViewGeometry& geometry,
                                          const DirectProjection& projection, const SkyInstant& instant,
                                          double trueSiderealTime) {
    LineDrawer drawer(machine, geometry, projection, trueSiderealTime);
    const SkyDirection& centre = drawer.centre();
    const GridSpacing spacing = GridSpacingAt(geometry.zoom, centre.declination);
    std::vector<GridLabel> labels;
    const double reach = drawer.reach();

    // The centre's right ascension in the true frame: the chart's turned back.
    double centreRa = std::fmod(centre.rightAscension - ChartRightAscensionOf(0, geometry, trueSiderealTime), kTwoPi);
    if (centreRa < 0) centreRa += kTwoPi;

    // Lines of right ascension, pole to pole; only those whose great circle passes near the
    // field.
    const int raMinutes = static_cast<int>(std::lround(spacing.rightAscension * 4));
    // Each possible step divides the 1440 minutes of the circle, so the last gap is as wide as the
    // others.
    for (int minutes = 0; minutes < 24 * 60; minutes += raMinutes) {
        const double ra = minutes / 4.0 * kDegree;
        // The angle from the centre to the meridian's plane.
        const double off = std::asin(std::clamp(std::cos(centre.declination) * std::sin(centreRa - ra), -1.0, 1.0));
        // The test is against the whole great circle, so the meridian 12 hours away passes as
        // well; draw then finds which of its steps are within reach.
        if (std::abs(off) > reach) continue;
        GridLine line{[ra](double t, double& r, double& d) {
                          r = ra;
                          d = t;
                      },
                      -std::numbers::pi / 2,
                      std::numbers::pi / 2,
                      kGridColour,
                      RightAscensionLabel(minutes),
                      false};
        drawer.draw(line, labels);
    }
    // Circles of declination, the equator apart.
    const int circles = static_cast<int>(std::lround(90 / spacing.declination));
    // The ends are left out because the circles at 90 degrees are single points: a spacing of 10
    // gives 9 circles, and k runs from -8 to 8.
    for (int k = -circles + 1; k < circles; ++k) {
        const double degrees = k * spacing.declination;
        const double dec = degrees * kDegree;
        // The difference in declination is the shortest distance from the centre to the circle, so
        // no circle within reach is passed over.
        if (std::abs(dec - centre.declination) > reach) continue;
        GridLine line{[dec](double t, double& r, double& d) {
                          r = t;
                          d = dec;
                      },
                      0.0,
                      2 * std::numbers::pi,
                      k == 0 ? kEquatorColour : kGridColour,
                      DeclinationLabel(degrees),
                      true};
        drawer.draw(line, labels);
    }
    // The ecliptic of date.
    const double obliquity = TrueObliquity(instant);
    GridLine ecliptic{[obliquity](double t, double& r, double& d) { EclipticPointOfDate(t, obliquity, r, d); },
                      0.0,
                      2 * std::numbers::pi,
                      kEclipticColour,
                      "",
                      false};
    // The ecliptic is drawn without a distance test here; the coarse steps in draw skip what is
    // out of reach.
    drawer.draw(ecliptic, labels);
    return labels;
}

void DrawGridLabels(Machine& machine, const ViewGeometry& geometry, const std::vector<GridLabel>& labels,
                    LabelLayout& layout) {
    const PixelBox sky = SkyArea(geometry);
    for (const GridLabel& label : labels) {
        const int width = TextWidth(label.text);
        // Inside the edge the line leaves by, beside the line.
        const int x = std::clamp(label.x + 2, sky.left + 1, sky.right - width);
        // One pixel stays free on either side of the line: for a line at 100 and a width of 24,
        // this box covers 75 to 98, and the one to the right starts at 102.
        const int xBefore = std::clamp(label.x - 1 - width, sky.left + 1, sky.right - width);
        const int y = std::clamp(label.y + 2, sky.top + 1, sky.bottom - kGlyphSize);
        const int yAbove = std::clamp(label.y - 1 - kGlyphSize, sky.top + 1, sky.bottom - kGlyphSize);
        const std::vector<std::pair<int, int>> corners{{x, yAbove}, {x, y}, {xBefore, yAbove}, {xBefore, y}};
        int left = 0, top = 0;
        // A label for which the layout finds no room at these corners is left out.
        if (layout.place(width, kGlyphSize, corners, {}, left, top)) {
            DrawText8x8(machine, left, top, label.text, kGridLabelColour, sky);
        }
    }
}

}  // namespace starchart
