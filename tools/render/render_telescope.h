#pragma once

#include <optional>

#include "catalogue/star_table.h"
#include "chart/view_geometry.h"
#include "options/start_settings.h"
#include "render_options.h"
#include "setup/setup_fields.h"
#include "telescope/reticle.h"

namespace starchart::render {

// With --telescope: connects to the mount, sends it to --find's target with --goto and waits
// for it to arrive, and gives where it then points on the chart. A telescope that cannot be
// used is told on standard error and the chart is drawn without it. Returns the exit status
// the telescope asks for: 1 when --goto did not get the mount there, else 0.
int UseTelescope(const RenderOptions& options, const StartSettings& start, const StarTable& stars,
                 const ObserverValues& values, const ViewGeometry& geometry, std::optional<PagePoint>& reticle);

}  // namespace starchart::render
