/*
 * Compares the computed sky with reference figures, in the order the program builds it: typed year
 * to full year, local clock to an instant in UTC and TT, and instant plus place to a
 * SolarSystemView. ViewOf joins the last two steps for the later tests. Setups hold degrees, with
 * longitude counted westward, while the view works in radians, so most comparisons convert through
 * kDegree.
 */
#include "sky/solar_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace starchart {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// Angle between two directions given in radians, by the spherical law of cosines. For places that
// nearly coincide, rounding can lift the cosine just above 1, where acos gives NaN; the min
// prevents that.
double SeparationArcmin(double ra1, double dec1, double ra2, double dec2) {
    const double c = std::sin(dec1) * std::sin(dec2) + std::cos(dec1) * std::cos(dec2) * std::cos(ra1 - ra2);
    return std::acos(std::min(1.0, c)) / kDegree * 60.0;
}

// Takes longitude in degrees west and zone as hours behind Greenwich, the way a setup holds them.
// A place to the east therefore has a longitude such as 341.6 and a negative zone.
ObserverValues Observer(double latitude, double longitude, int month, int day, int year, int hour, int minute,
                        int zone) {
    ObserverValues v;
    v.latitude = latitude;
    v.longitude = longitude;
    v.month = static_cast<std::int16_t>(month);
    v.day = static_cast<std::int16_t>(day);
    v.year = static_cast<std::int16_t>(year);
    v.hour = static_cast<std::int16_t>(hour);
    v.minute = static_cast<std::int16_t>(minute);
    v.zoneHours = static_cast<std::int16_t>(zone);
    return v;
}

// The century turns between 49 and 50: 49 + 2000 is 2049, but 50 + 1900 is 1950. A negative year
// falls on the low side, so -1 gives 1999.
TEST(SkyInstant, TwoDigitYearsAreTheYearsFrom1950To2049) {
    const struct {
        int typed, full;
    } cases[] = {{0, 2000}, {27, 2027}, {49, 2049}, {50, 1950}, {89, 1989}, {99, 1999}, {-1, 1999}};
    for (const auto& c : cases) EXPECT_EQ(FullYear(static_cast<std::int16_t>(c.typed)), c.full) << c.typed;
}

TEST(SkyInstant, LocalClockPlusTheZoneIsUniversalTime) {
    const struct {
        ObserverValues values;
        // Julian days begin at noon, so midnight ends in .5. In the New Year's Eve case 22 + 5 is
        // 27 hours, or 3 a.m. on 1 January: 2451544.5 + 3/24 = 2451544.625. In the eastern case
        // 0:30 plus -10 hours is 9.5 hours before midnight, on the day before.
        double julianDate;  // UTC
    } cases[] = {
        {Observer(0, 0, 1, 1, 0, 12, 0, 0), 2451545.0},
        // The zone carries the date over: 10 p.m. on New Year's Eve 1999, five hours behind.
        {Observer(0, 0, 12, 31, 99, 22, 0, 5), 2451544.625},
        // East of Greenwich the day starts before it does there.
        {Observer(0, 0, 3, 1, 24, 0, 30, -10), 2460370.5 - 9.5 / 24},
        // A leap day.
        {Observer(0, 0, 2, 29, 28, 6, 0, 0), 2461830.75},
    };
    for (const auto& c : cases) {
        const SkyInstant instant = InstantOfSetup(c.values);
        // Each time comes in two parts, which can hold more digits than one double. Their sum near
        // 2.45 million is still good to about 5e-10 of a day, inside the tolerance.
        EXPECT_NEAR(instant.utc1 + instant.utc2, c.julianDate, 1e-9);
        // TT runs about a minute ahead of UTC in these years.
        const double ttLessUtc = (instant.tt1 + instant.tt2 - instant.utc1 - instant.utc2) * 86400;
        // TT less UTC is 32.184 seconds plus the leap seconds: 64.184 with the 32 in force at the
        // start of 2000, and 69.184 with the 37 in force in 2024.
        EXPECT_GT(ttLessUtc, 63.0);
        EXPECT_LT(ttLessUtc, 70.0);
    }
}

// Reference places from astropy (get_body for the instant, then the TETE frame, true equator
// and equinox of date, at the observer's place), a computation this program shares no code
// with: 2027-01-16 02:00 UTC at 40 N 75.2 W; 1989-06-30 14:45 UTC at 33.9 S 18.4 E;
// 2041-11-03 23:10 UTC at 64.1 N 21.9 W.
struct Reference {
    Body body;
    double raDeg, decDeg;
};
// One setup with its expected sky. The sidereal time is local, in degrees, and moonLit is the lit
// share of the Moon's disc from 0 to 1.
struct Instance {
    ObserverValues values;
    double siderealTimeDeg;
    double moonLit;
    std::vector<Reference> places;
};

// Built on the first call and shared after that. The setups are the instants above in local terms:
// 21:00 with zone 5 is 02:00 UTC the next day, and 18.4 E is entered as 360 - 18.4 = 341.6. The
// January one must stay first, as the disc test relies on it.
const std::vector<Instance>& Instances() {
    static const std::vector<Instance> instances{
        {Observer(40.0, 75.2, 1, 15, 27, 21, 0, 5),
         70.09174,
         0.5255,
         {{Body::Sun, 297.67195, -21.00406},
          {Body::Moon, 24.11527, 15.00724},
          {Body::Mercury, 307.62983, -21.07330},
          {Body::Venus, 248.10137, -18.69728},
          {Body::Mars, 163.21368, 11.24574},
          {Body::Jupiter, 147.81346, 14.04983},
          {Body::Saturn, 9.30198, 1.40127},
          {Body::Uranus, 59.85049, 20.40966},
          {Body::Neptune, 2.33098, -0.48045}}},
        {Observer(-33.9, 341.6, 6, 30, 89, 16, 45, -2),
         158.29534,
         0.0859,
         {{Body::Sun, 99.55130, 23.15377},
          {Body::Moon, 61.25002, 26.58092},
          {Body::Mercury, 79.53367, 21.71147},
          {Body::Venus, 124.20393, 21.32444},
          {Body::Mars, 131.50215, 19.27665},
          {Body::Jupiter, 82.82750, 22.90430},
          {Body::Saturn, 281.65311, -22.38377},
          {Body::Uranus, 273.41416, -23.67733},
          {Body::Neptune, 281.94730, -22.04931}}},
        {Observer(64.1, 21.9, 11, 3, 41, 22, 10, 1),
         9.17938,
         0.7701,
         {{Body::Sun, 219.46933, -15.40766},
          {Body::Moon, 347.25337, -10.84852},
          {Body::Mercury, 208.51644, -9.96752},
          {Body::Venus, 206.14835, -9.32115},
          {Body::Mars, 136.21404, 18.40104},
          {Body::Jupiter, 220.00545, -14.58513},
          {Body::Saturn, 207.87322, -9.04439},
          {Body::Uranus, 135.30206, 17.62019},
          {Body::Neptune, 34.83019, 11.98217}}},
    };
    return instances;
}

SolarSystemView ViewOf(const ObserverValues& v) {
    return ComputeSolarSystem(InstantOfSetup(v), v.latitude * kDegree, -v.longitude * kDegree);
}

TEST(SolarSystem, EveryBodyWithinAnArcminuteOfAnIndependentComputation) {
    for (const Instance& instance : Instances()) {
        const SolarSystemView view = ViewOf(instance.values);
        for (const Reference& reference : instance.places) {
            // The view is indexed by the value of Body, so the check that follows catches an array
            // and an enum that are out of step.
            const BodyPlace& place = view.bodies[static_cast<std::size_t>(reference.body)];
            EXPECT_EQ(place.body, reference.body);
            // The angle on the sky is compared rather than the two coordinates, since right
            // ascension jumps from 360 to 0 and a step in it covers less sky away from the
            // equator.
            EXPECT_LT(SeparationArcmin(place.rightAscension, place.declination, reference.raDeg * kDegree,
                                       reference.decDeg * kDegree),
                      1.0)
                << BodyName(reference.body) << " at latitude " << instance.values.latitude;
        }
    }
}

TEST(SolarSystem, SiderealTimeAndTheMoonsPhase) {
    for (const Instance& instance : Instances()) {
        // UT1 is kept within 0.9 seconds of UTC, so leaving out the difference costs at most 13.5
        // arcseconds, or 0.00375 degrees, well under the 0.01 allowed.
        const SolarSystemView view = ViewOf(instance.values);
        // A second of UT1 less UTC is 15 arcseconds of sidereal time.
        EXPECT_NEAR(view.localSiderealTime / kDegree, instance.siderealTimeDeg, 0.01);
        EXPECT_NEAR(view.bodies[static_cast<std::size_t>(Body::Moon)].illuminatedFraction, instance.moonLit, 0.01);
    }
}

TEST(SolarSystem, DiscSizesAndNames) {
    // The mid-January setup, as the Sun's expected size below holds only for that time of year.
    const SolarSystemView view = ViewOf(Instances()[0].values);
    const BodyPlace& sun = view.bodies[static_cast<std::size_t>(Body::Sun)];
    const BodyPlace& moon = view.bodies[static_cast<std::size_t>(Body::Moon)];
    // In January the Earth is nearest the Sun: its disc is at its widest, 16.3'.
    EXPECT_NEAR(sun.angularRadius / kDegree * 60, 16.26, 0.05);
    // The Moon's disc varies with its distance, so its radius is only held to a range. At 376500
    // km, a body of 1737.4 km radius shows about 15.9'.
    EXPECT_GT(moon.angularRadius / kDegree * 60, 14.6);
    EXPECT_LT(moon.angularRadius / kDegree * 60, 16.8);
    // The factor is the number of kilometres in an astronomical unit.
    EXPECT_NEAR(moon.distanceAu * 149597870.7, 376500, 25000);
    EXPECT_EQ(BodyName(Body::Jupiter), "Jupiter");
    EXPECT_EQ(BodyName(Body::Sun), "Sun");
    EXPECT_EQ(BodyName(Body::Neptune), "Neptune");
}

}  // namespace
}  // namespace starchart
