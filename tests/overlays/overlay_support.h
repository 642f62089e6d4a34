/*
 * Draws charts in this process and gathers what a test may compare: the page, the recorded stars,
 * the overlay objects and the words. A test usually builds an ObserverValues, draws it twice with
 * different overlay sets, and passes both charts to the comparing helpers. The identification
 * helper works from a drawn chart's own tables, so it names what that chart shows. Charts share
 * only the catalogue; each one is drawn on a machine of its own.
 */
#pragma once

// Charts of the bundled catalogue drawn with and without overlays, and what differs.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <vector>

#include "catalogue/star_catalogue.h"
#include "chart/chart.h"
#include "interaction/star_identification.h"
#include "overlays/chart_overlays.h"

namespace starchart::testing {

// The catalogue is read at the first call and kept until the process ends, so the reference stays
// valid across tests.
inline const StarTable& BundledStars() {
    static const StarTable stars = ReadStarCatalogueFile(std::filesystem::path(STARCHART_SOURCE_DIR) / "data" /
                                                         "STARS.DAT");
    return stars;
}

inline ObserverValues Values(double azimuth, double altitude, double zoom, int hour = 21, int minute = 0,
                             int day = 15) {
    ObserverValues v;  // the bundled setup's place and date: 40 N 75.2 W, 15 January 2027, EST
    v.latitude = 40.0;
    v.longitude = 75.2;
    v.month = 1;
    v.day = static_cast<std::int16_t>(day);
    v.year = 27;
    v.hour = static_cast<std::int16_t>(hour);
    v.minute = static_cast<std::int16_t>(minute);
    v.zoneHours = 5;
    v.azimuth = azimuth;
    v.altitude = altitude;
    v.zoom = zoom;
    return v;
}

struct DrawnChart {
    GraphicsPage page{};
    PlottedTable plotted;
    ViewGeometry geometry;
    std::vector<PlottedObject> objects;
    PageWords words;
    // Pixels lie row after row: (10, 2) is index 2 * 320 + 10 = 650. The coordinates are not
    // checked.
    std::uint8_t at(int x, int y) const { return page[static_cast<std::size_t>(y * kScreenWidth + x)]; }
};

// With hook false the chart is drawn as the program always drew it, without a hook at all.
inline DrawnChart Draw(const ObserverValues& values, OverlaySet set, bool hook = true) {
    // The machine and the overlays end with this call, so their results are copied into the chart.
    Machine machine;
    DrawnChart chart;
    ChartOverlays overlays(BundledStars(), set);
    DrawChart(machine, BundledStars(), values, chart.geometry, chart.plotted, hook ? &overlays : nullptr);
    chart.page = machine.video.page;
    chart.words = machine.video.pageWords;
    chart.objects = overlays.plottedObjects();
    return chart;
}

inline OverlaySet Only(bool OverlaySet::*which) {
    OverlaySet set;
    set.*which = true;
    return set;
}

// The first line of the name screen for a point of the chart.
inline std::string NameScreen(const DrawnChart& chart, int x, int y) {
    Machine machine;
    IdentifyStar(machine, BundledStars(), chart.plotted, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                 &chart.objects);
    std::string line;
    for (int column = 1; column <= kTextColumns; ++column)
        line += static_cast<char>(machine.video.cell(column, 1).character);
    // On a blank row find_last_not_of gives npos, and adding 1 wraps to 0, so the result is an
    // empty string.
    return line.substr(0, line.find_last_not_of(' ') + 1);
}

struct ChangedPixel {
    int x, y;
    std::uint8_t before, after;
};

inline std::vector<ChangedPixel> Changes(const DrawnChart& before, const DrawnChart& after) {
    std::vector<ChangedPixel> changes;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            if (before.at(x, y) != after.at(x, y)) changes.push_back({x, y, before.at(x, y), after.at(x, y)});
        }
    }
    return changes;
}

inline void ExpectSameStars(const DrawnChart& a, const DrawnChart& b) {
    // Entries count from 1. A differing count ends this helper but not the test that called it.
    ASSERT_EQ(a.plotted.plottedCount, b.plotted.plottedCount);
    for (std::int32_t k = 1; k <= a.plotted.recordedCount(); ++k) {
        EXPECT_EQ(a.plotted.entry(k).starIndex, b.plotted.entry(k).starIndex) << "entry " << k;
        EXPECT_EQ(a.plotted.entry(k).x, b.plotted.entry(k).x) << "entry " << k;
        EXPECT_EQ(a.plotted.entry(k).y, b.plotted.entry(k).y) << "entry " << k;
    }
}

inline PlottedStar Find(const DrawnChart& chart, std::string_view code) {
    for (std::int32_t k = 1; k <= chart.plotted.recordedCount(); ++k) {
        if (BundledStars()[chart.plotted.entry(k).starIndex].code == code) return chart.plotted.entry(k);
    }
    // The failure is recorded and the test goes on with an empty entry.
    ADD_FAILURE() << code << " is not on the chart";
    return {};
}

}  // namespace starchart::testing
