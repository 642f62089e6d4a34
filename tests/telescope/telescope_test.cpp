#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "catalogue/star_catalogue.h"
#include "options/telescope_address.h"
#include "telescope/apparent_place.h"

namespace starchart {
namespace {

TEST(TelescopeAddress, ReadsAHostAndAnOptionalPort) {
    const struct {
        const char* text;
        const char* host;
        unsigned port;
    } good[] = {
        {"localhost", "localhost", 7624},      {"mount.local:7625", "mount.local", 7625},
        {"192.168.1.20:1", "192.168.1.20", 1}, {"[::1]:7700", "::1", 7700},
        {"[fe80::1]", "fe80::1", 7624},        {"scope_1:65535", "scope_1", 65535},
    };
    for (const auto& c : good) {
        const auto address = ParseTelescopeAddress(c.text);
        ASSERT_TRUE(address) << c.text;
        EXPECT_EQ(address->host, c.host) << c.text;
        EXPECT_EQ(address->port, c.port) << c.text;
    }
    for (const char* bad : {"", ":7624", "host:", "host:0", "host:65536", "host:76x", "host:-1", "::1:7624", "[::1",
                            "[::1]7624", "host name", "host\x1b]0;x\a", "a/b"}) {
        EXPECT_FALSE(ParseTelescopeAddress(bad)) << bad;
    }
}

double ArcminutesBetween(const PlaceOfDate& a, const PlaceOfDate& b) {
    constexpr double kRadian = 3.14159265358979323846 / 180;
    const double ra1 = a.rightAscensionHours * 15 * kRadian, ra2 = b.rightAscensionHours * 15 * kRadian;
    const double d1 = a.declinationDegrees * kRadian, d2 = b.declinationDegrees * kRadian;
    const double c = std::sin(d1) * std::sin(d2) + std::cos(d1) * std::cos(d2) * std::cos(ra1 - ra2);
    return std::acos(std::min(1.0, c)) / kRadian * 60;
}

// The bundled file's own lines: each star's true place is found by its record, and the place
// undone from its columns stays within their rounding of it.
TEST(BundledStarPlaces, AStarOfTheBundledFileHasItsTruePlaceAndTheColumnsComeNearIt) {
    SkyInstant instant;  // 2027-01-15 02:00 UTC
    instant.utc1 = instant.tt1 = 2461420.5;
    instant.utc2 = 2.0 / 24;
    instant.tt2 = instant.utc2 + 69.184 / 86400;
    for (const char* line : {"ALPLYR 18346+3849  0.0  0.00", "ALPCMA 06431-1645 -1.4  0.01",
                             "ALPUMI 03028+8922  2.0  0.64", "ALPCEN 14382-6056  0.0  0.71"}) {
        const StarRecord star = ConvertStarLine(line);
        const auto place = BundledTruePlace(star);
        ASSERT_TRUE(place) << line;
        const double off = ArcminutesBetween(ApparentPlaceOfDate(*place, instant),
                                             ApparentPlaceOfDate(ApproximateCataloguePlace(star), instant));
        // A tenth of a minute of time and half an arcminute, and a year's motion.
        EXPECT_LT(off, 2.0) << line;
    }
    // The same code a little elsewhere is some other file's star.
    EXPECT_FALSE(BundledTruePlace(ConvertStarLine("ALPLYR 18347+3849  0.0  0.00")));
    EXPECT_FALSE(BundledTruePlace(ConvertStarLine("BETLYR 18346+3849  0.0  0.00")));
}

}  // namespace
}  // namespace starchart
