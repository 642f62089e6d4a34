/*
 * Gives the benchmarks one fixed observer, time and direction of view, with the zoom as the only
 * thing that varies, so that their figures rest on the same sky.
 */
#pragma once

#include "chart/view_geometry.h"
#include "setup/setup_fields.h"

namespace starchart::bench {

// South from latitude 40, 30 degrees up, on a December evening.
inline ObserverValues EveningView(double zoom) {
    ObserverValues values;
    values.latitude = 40;
    values.longitude = 75.2;
    values.month = 12;
    values.day = 25;
    values.year = 88;
    values.hour = 21;
    values.minute = 30;
    values.zoneHours = 5;
    values.azimuth = 180;
    values.altitude = 30;
    values.zoom = zoom;
    return values;
}

inline ViewGeometry EveningGeometry(double zoom) { return ViewGeometryOf(EveningView(zoom)); }

}  // namespace starchart::bench
