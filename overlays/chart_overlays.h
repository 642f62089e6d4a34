#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "catalogue/star_table.h"
#include "chart/chart_hook.h"
#include "overlays/body_symbols.h"
#include "overlays/constellation_figures.h"
#include "overlays/coordinate_grid.h"
#include "overlays/deep_sky_symbols.h"
#include "overlays/overlay_set.h"

namespace starchart {

// The overlays a chart is drawn with, through the chart's hook: grid, figures and deep-sky
// objects under the stars, bodies over them (under the ground), then compass and labels over
// everything. With none asked for it draws nothing at all.
class ChartOverlays final : public ChartHook {
public:
    explicit ChartOverlays(const StarTable& stars, OverlaySet set = {}) : stars_(stars), set_(set) {}

    OverlaySet& set() { return set_; }
    const OverlaySet& set() const { return set_; }

    void drawUnderStars(Machine& machine, const ObserverValues& values, const ViewGeometry& geometry) override;
    void drawOverStars(Machine& machine, const ObserverValues& values, const ViewGeometry& geometry,
                       const PlottedTable& plotted) override;
    void drawOverFrame(Machine& machine, const ObserverValues& values, const ViewGeometry& geometry,
                       const PlottedTable& plotted) override;
    const std::vector<PlottedObject>& plottedObjects() const override { return objects_; }

private:
    // The figures on this catalogue's sky, found once.
    const std::vector<PlacedLine>& placedLines();

    const StarTable& stars_;
    OverlaySet set_;
    std::optional<std::vector<PlacedLine>> placedLines_;
    std::vector<DrawnBody> bodies_;             // on the current chart
    std::vector<DrawnDeepSkyObject> deepSky_;   // on the current chart
    std::vector<GridLabel> gridLabels_;         // on the current chart
    std::vector<PlottedObject> objects_;        // the bodies and deep-sky objects above the horizon
    std::unique_ptr<GraphicsPage> underStars_;  // the page as the stars found it
};

}  // namespace starchart
