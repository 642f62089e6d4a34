// The deep-sky overlay: drawn only in its colours on the sky above the horizon, named by the
// crosshair, turned to by --find.

#include <gtest/gtest.h>

#include <set>

#include "options/deep_sky_finding.h"
#include "options/start_settings.h"
#include "overlays/deep_sky_symbols.h"
#include "tests/overlays/overlay_support.h"

namespace starchart::testing {
namespace {

const PlottedObject* ObjectNamed(const DrawnChart& chart, std::string_view name) {
    for (const PlottedObject& object : chart.objects)
        if (object.name == name) return &object;
    return nullptr;
}

TEST(DeepSky, DrawnOnlyInItsColoursOnTheDarkSkyAboveTheHorizon) {
    const std::set<std::uint8_t> colours{DeepSkyColour(DeepSkyKind::Galaxy), DeepSkyColour(DeepSkyKind::OpenCluster),
                                         DeepSkyColour(DeepSkyKind::GlobularCluster),
                                         DeepSkyColour(DeepSkyKind::Nebula),
                                         DeepSkyColour(DeepSkyKind::PlanetaryNebula)};
    // No star is drawn in them.
    for (const std::uint8_t star : {1, 4, 7, 8, 9, 12, 14, 15}) EXPECT_FALSE(colours.contains(star)) << int(star);
    // Orion with its nebulae; low in the north-west, where the horizon crosses the field;
    // Andromeda at zoom 3; the whole sky near the zenith at the widest zoom.
    for (const ObserverValues& values :
         {Values(160, 45, 0.5), Values(300, 8, 0.5), Values(291.9, 46.1, 3), Values(0, 90, 0.1)}) {
        const DrawnChart plain = Draw(values, {}, false);
        const DrawnChart deepSky = Draw(values, Only(&OverlaySet::deepSky));
        ASSERT_FALSE(deepSky.objects.empty()) << values.azimuth;
        const auto changes = Changes(plain, deepSky);
        EXPECT_FALSE(changes.empty());
        for (const ChangedPixel& p : changes) {
            EXPECT_EQ(p.before, 0) << p.x << "," << p.y;
            EXPECT_TRUE(colours.contains(p.after)) << p.x << "," << p.y;
            EXPECT_LT(p.y, deepSky.geometry.horizonRow);
            EXPECT_TRUE(p.x >= 1 && p.x <= 318 && p.y >= 1 && p.y <= 198);
        }
        for (const PlottedObject& object : deepSky.objects) EXPECT_LT(object.y, deepSky.geometry.horizonRow);
        ExpectSameStars(plain, deepSky);
    }
}

TEST(DeepSky, FindTurnsToTheObjectAndTheCrosshairNamesIt) {
    // 15 January 2027 at 9 p.m. from 40 N 75.2 W: the Andromeda Galaxy is high in the
    // north-west; Orion's nebula low in the south-south-east.
    const struct {
        const char* asked;
        const char* named;
        double zoom;
    } cases[] = {{"M31", "M31 (Andromeda Galaxy)", 1},
                 {"Andromeda Galaxy", "M31 (Andromeda Galaxy)", 3},
                 {"Pleiades", "M45 (Pleiades)", 1},
                 {"M 42", "M42 (Great Orion Nebula)", 2}};
    for (const auto& c : cases) {
        ObserverValues values = Values(0, 30, c.zoom);
        SetupFields fields;
        const auto index = LookUpDeepSkyObject(c.asked);
        ASSERT_TRUE(index.has_value()) << c.asked;
        AimAtDeepSkyObject(*index, fields, values);
        const DrawnChart chart = Draw(values, Only(&OverlaySet::deepSky));
        const PlottedObject* object = ObjectNamed(chart, c.named);
        ASSERT_NE(object, nullptr) << c.asked;
        // The fields hold the direction to a tenth of a degree at most.
        const double allowed = 1 + 2 * c.zoom;
        EXPECT_LE(std::abs(object->x - 159.5), allowed) << c.asked;
        EXPECT_LE(std::abs(object->y - 99.5), allowed) << c.asked;
        EXPECT_EQ(NameScreen(chart, object->x, object->y), std::string("The selected object is ") + c.named);
        // Without the overlay the crosshair names a star there, as it always did.
        const DrawnChart plain = Draw(values, {});
        EXPECT_TRUE(NameScreen(plain, object->x, object->y).starts_with("The selected star is "));
    }
}

TEST(DeepSky, AnObjectBelowTheHorizonIsRefusedWithItsRising) {
    // The Orion Nebula at 9 a.m. in January.
    ObserverValues values = Values(0, 30, 1, 9, 0);
    SetupFields fields;
    fields.timeText = "09:00 AM";
    fields.zoneText = "EST";
    fields.dateText = "1/15/27";
    try {
        AimAtDeepSkyObject(*LookUpDeepSkyObject("Orion Nebula"), fields, values);
        ADD_FAILURE() << "aimed below the horizon";
    } catch (const StartOptionError& error) {
        EXPECT_TRUE(error.message.starts_with("--find 'M42': M42 is ")) << error.message;
        EXPECT_NE(error.message.find("below the horizon"), std::string::npos) << error.message;
        EXPECT_NE(error.message.find("it rises at about "), std::string::npos) << error.message;
    }
}

}  // namespace
}  // namespace starchart::testing
