#include "overlays/chart_overlays.h"

#include "chart/direct_projection.h"
#include "overlays/compass.h"
#include "overlays/figure_lines.h"
#include "overlays/labels.h"

namespace starchart {

namespace {

// The widest outline, in pixels, beside which a deep-sky object's label goes.
constexpr int kLargestLabelledOutline = 40;

}  // namespace

// Computed on first use by either the lines or the labels, then kept; later changes to the star
// table are not picked up.
const std::vector<PlacedLine>& ChartOverlays::placedLines() {
    if (!placedLines_) placedLines_ = PlaceFigures(BundledConstellationFigures(), stars_);
    return *placedLines_;
}

void ChartOverlays::drawUnderStars(Machine& machine, const ObserverValues& values, const ViewGeometry& geometry) {
    bodies_.clear();
    deepSky_.clear();
    gridLabels_.clear();
    objects_.clear();
    if (set_.grid) {
        const SkyInstant instant = InstantOfSetup(values);
        // The observer's longitude counts westward on the chart, eastward for the sky.
        gridLabels_ = DrawCoordinateGrid(machine, geometry, DirectProjection(geometry), instant,
                                         TrueLocalSiderealTime(instant, -geometry.longitudeRad));
    }
    if (set_.lines) DrawFigureLines(machine, geometry, DirectProjection(geometry), placedLines());
    if (set_.deepSky) {
        const SkyInstant instant = InstantOfSetup(values);
        const std::vector<DeepSkyObject>& objects = DeepSkyCatalogue();
        const std::vector<ApparentPlace> places = ApparentPlaces(instant, objects);
        deepSky_ = DrawDeepSkyObjects(machine, geometry, DirectProjection(geometry), objects, places,
                                      TrueLocalSiderealTime(instant, -geometry.longitudeRad));
        for (const DrawnDeepSkyObject& drawn : deepSky_) {
            const ApparentPlace& place = places[drawn.index];
            objects_.push_back({DeepSkyName(objects[drawn.index]), static_cast<std::int16_t>(drawn.x),
                                static_cast<std::int16_t>(drawn.y), place.rightAscension, place.declination});
        }
    }
    if (set_.any()) {
        if (!underStars_) underStars_ = std::make_unique<GraphicsPage>();
        *underStars_ = machine.video.page;
    }
}

void ChartOverlays::drawOverStars(Machine& machine, const ObserverValues& values, const ViewGeometry& geometry,
                                  const PlottedTable&) {
    if (!set_.planets) return;
    // The observer's longitude counts westward on the chart, eastward for the sky.
    const SolarSystemView view = ComputeSolarSystem(InstantOfSetup(values), geometry.latitudeRad,
                                                    -geometry.longitudeRad);
    bodies_ = DrawBodies(machine, geometry, DirectProjection(geometry), view);
    for (const DrawnBody& body : bodies_) {
        // The ground covers what is below the horizon; the crosshair names only what shows.
        if (body.y >= geometry.horizonRow) continue;
        const BodyPlace& place = view.bodies[static_cast<std::size_t>(body.body)];
        objects_.push_back({std::string(BodyName(body.body)), static_cast<std::int16_t>(body.x),
                            static_cast<std::int16_t>(body.y), place.rightAscension, place.declination});
    }
}

void ChartOverlays::drawOverFrame(Machine& machine, const ObserverValues&, const ViewGeometry& geometry,
                                  const PlottedTable& plotted) {
    if (!set_.any() || !underStars_) return;
    if (set_.compass) DrawAltitudeMarks(machine, geometry);
    // From here on only words are written: the page they find is kept beside them.
    KeepPageBeneathWords(machine, geometry, *underStars_);
    if (!set_.compass && !set_.labels && !set_.grid) return;
    const DirectProjection projection(geometry);
    LabelLayout layout(SkyArea(geometry));
    // The grid's labels first, at the edges where their lines leave the sky.
    if (set_.grid) DrawGridLabels(machine, geometry, gridLabels_, layout);
    if (set_.compass) {
        for (const PixelBox& box : DrawCompassPoints(machine, geometry, projection)) layout.keepClear(box);
    }
    if (set_.labels) {
        // Constellation names go with the figures, drawn or not.
        std::vector<NamedBox> deepSky;
        for (const DrawnDeepSkyObject& drawn : deepSky_) {
            const DeepSkyObject& object = DeepSkyCatalogue()[drawn.index];
            // Beside the symbol, or beside its middle when it is so large that its outline may
            // fill much of the field.
            const bool large = drawn.box.right - drawn.box.left > kLargestLabelledOutline;
            deepSky.push_back({object.designation,
                               large ? PixelBox{drawn.x - 3, drawn.y - 3, drawn.x + 3, drawn.y + 3} : drawn.box,
                               DeepSkyColour(object.kind)});
        }
        DrawLabels(machine, geometry, projection, stars_, plotted, bodies_, deepSky, BundledConstellationFigures(),
                   placedLines(), layout);
    }
}

}  // namespace starchart
