#include "overlays/chart_overlays.h"

#include "chart/projection.h"
#include "overlays/compass.h"
#include "overlays/figure_lines.h"
#include "overlays/labels.h"

namespace starchart {

const std::vector<PlacedLine>& ChartOverlays::placedLines() {
    if (!placedLines_) placedLines_ = PlaceFigures(BundledConstellationFigures(), stars_);
    return *placedLines_;
}

void ChartOverlays::drawUnderStars(Machine& machine, const ObserverValues&, const ViewGeometry& geometry) {
    bodies_.clear();
    objects_.clear();
    if (set_.lines) DrawFigureLines(machine, geometry, StarProjection(geometry), placedLines());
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
    bodies_ = DrawBodies(machine, geometry, StarProjection(geometry), view);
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
    if (!set_.compass && !set_.labels) return;
    const StarProjection projection(geometry);
    LabelLayout layout(SkyArea(geometry));
    if (set_.compass) {
        for (const PixelBox& box : DrawCompassPoints(machine, geometry, projection)) layout.keepClear(box);
    }
    if (set_.labels) {
        // Constellation names go with the figures, drawn or not.
        DrawLabels(machine, geometry, projection, stars_, plotted, bodies_, BundledConstellationFigures(),
                   placedLines(), layout);
    }
}

}  // namespace starchart
