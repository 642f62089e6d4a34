// The look-around steps on the setup's fields. The expected texts were worked out by hand
// (the angles with Python's math module): a quarter of the chart's width is 1/12 of a
// projection unit over the zoom, its height 7/120.

#include "options/look_around.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "setup/normalisers.h"

namespace starchart {
namespace {

// Takes look-around steps on the setup's fields and checks both things they change, the texts and
// the values behind them. The parameterised test normalises a case's texts, calls TakeLookStep,
// and compares the texts, the changed flag and the refusal. It then normalises the expected texts
// afresh, so that the step's values are held against those typing would give. A separate test
// drives SetClockTo, and there the order of calls matters, as each starts from the clock the one
// before it left.
struct StepCase {
    const char* name;
    std::array<std::string, 8> before;  // the eight texts, normalised before the step
    LookStep step;
    std::array<std::string, 8> after;  // the texts after it
    bool changed;
};

// Copies the texts into strings of their own, so the result compares whole with a case's array and
// does not follow later changes to the fields.
std::array<std::string, 8> Texts(const SetupFields& fields) {
    std::array<std::string, 8> texts;
    const auto views = FieldTexts(fields);
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = std::string(views[i]);
    return texts;
}

// latitude, longitude, date, time, zone, azimuth, altitude, zoom
std::array<std::string, 8> Texts8(std::string date, std::string time, std::string azimuth, std::string altitude,
                                  std::string zoom) {
    // Latitude, longitude and zone are the same before and after, so a step that touched one of
    // them would fail the comparison. Write the padding too, as in " 75.2": a text the normaliser
    // would alter stops the test before its step.
    return {"40.0",         " 75.2", std::move(date), std::move(time), "EST", std::move(azimuth), std::move(altitude),
            std::move(zoom)};
}

// From a zoom between steps, 1.3, zooming in goes to 1.5 and out to 1.0. At the zenith the turn is
// held to 45 degrees as well: 0 - 45 = -45, wrapped to 315. The two-digit years run from 1/1/50
// through 12/31/99 and 1/1/0 to 12/31/49, so hour steps stop at the two ends. A step with no room
// at all leaves the texts alone and has changed false; one cut short, such as 88 to 90, has it
// true.
const StepCase kStepCases[] = {
    // 160 + atan2(1/6, cos 45) = 173.26
    {"TurnRight", Texts8("1/15/27", "09:00 PM", "160.0", "45.0", " 0.5"), LookStep::TurnRight,
     Texts8("1/15/27", "09:00 PM", "173.3", "45.0", " 0.5"), true},
    // 2 - atan(1/12) = -2.76, wrapped: the normaliser would make it 0
    {"TurnLeftWrapsBelowNorth", Texts8("1/15/27", "09:00 PM", " 2.0", " 0.0", " 1.0"), LookStep::TurnLeft,
     Texts8("1/15/27", "09:00 PM", "357.2", " 0.0", " 1.0"), true},
    // 359.9 + atan(1/120) = 360.38
    {"TurnRightWrapsPastNorth", Texts8("1/15/27", "09:00 PM", "359.9", " 0.0", "10.0"), LookStep::TurnRight,
     Texts8("1/15/27", "09:00 PM", " 0.4", " 0.0", "10.0"), true},
    // Near the zenith the turn would be 78 degrees: 45 at most.
    {"TurnNearTheZenithIsAtMost45", Texts8("1/15/27", "09:00 PM", "100.0", "80.0", " 0.1"), LookStep::TurnRight,
     Texts8("1/15/27", "09:00 PM", "145.0", "80.0", " 0.1"), true},
    {"TurnAtTheZenith", Texts8("1/15/27", "09:00 PM", " 0.0", "90.0", " 1.0"), LookStep::TurnLeft,
     Texts8("1/15/27", "09:00 PM", "315.0", "90.0", " 1.0"), true},
    // 45 + atan(7/60) = 51.65
    {"Raise", Texts8("1/15/27", "09:00 PM", "160.0", "45.0", " 0.5"), LookStep::Raise,
     Texts8("1/15/27", "09:00 PM", "160.0", "51.7", " 0.5"), true},
    {"RaiseStopsAt90", Texts8("1/15/27", "09:00 PM", "160.0", "88.0", " 0.5"), LookStep::Raise,
     Texts8("1/15/27", "09:00 PM", "160.0", "90.0", " 0.5"), true},
    {"RaiseAt90DoesNothing", Texts8("1/15/27", "09:00 PM", "160.0", "90.0", " 0.5"), LookStep::Raise,
     Texts8("1/15/27", "09:00 PM", "160.0", "90.0", " 0.5"), false},
    // 3 - atan(7/12) = -27.3
    {"LowerStopsAt0", Texts8("1/15/27", "09:00 PM", "160.0", " 3.0", " 0.1"), LookStep::Lower,
     Texts8("1/15/27", "09:00 PM", "160.0", " 0.0", " 0.1"), true},
    {"ZoomIn", Texts8("1/15/27", "09:00 PM", "160.0", "45.0", " 0.5"), LookStep::ZoomIn,
     Texts8("1/15/27", "09:00 PM", "160.0", "45.0", " 0.7"), true},
    {"ZoomInFromBetweenSteps", Texts8("1/15/27", "09:00 PM", "160.0", "45.0", " 1.3"), LookStep::ZoomIn,
     Texts8("1/15/27", "09:00 PM", "160.0", "45.0", " 1.5"), true},
    {"ZoomOutFromBetweenSteps", Texts8("1/15/27", "09:00 PM", "160.0", "45.0", " 1.3"), LookStep::ZoomOut,
     Texts8("1/15/27", "09:00 PM", "160.0", "45.0", " 1.0"), true},
    {"ZoomOutFromTen", Texts8("1/15/27", "09:00 PM", "160.0", "45.0", "10.0"), LookStep::ZoomOut,
     Texts8("1/15/27", "09:00 PM", "160.0", "45.0", " 7.0"), true},
    {"ZoomInAtTenDoesNothing", Texts8("1/15/27", "09:00 PM", "160.0", "45.0", "10.0"), LookStep::ZoomIn,
     Texts8("1/15/27", "09:00 PM", "160.0", "45.0", "10.0"), false},
    {"ZoomOutAtATenthDoesNothing", Texts8("1/15/27", "09:00 PM", "160.0", "45.0", " 0.1"), LookStep::ZoomOut,
     Texts8("1/15/27", "09:00 PM", "160.0", "45.0", " 0.1"), false},
    {"HourLater", Texts8("1/15/27", "09:00 PM", "160.0", "45.0", " 0.5"), LookStep::HourLater,
     Texts8("1/15/27", "10:00 PM", "160.0", "45.0", " 0.5"), true},
    {"HourLaterIntoALeapDay", Texts8("2/28/28", "11:00 PM", "160.0", "45.0", " 0.5"), LookStep::HourLater,
     Texts8("2/29/28", "12:00 AM", "160.0", "45.0", " 0.5"), true},
    {"HourEarlierIntoFebruary", Texts8("3/1/27", "12:15 AM", "160.0", "45.0", " 0.5"), LookStep::HourEarlier,
     Texts8("2/28/27", "11:15 PM", "160.0", "45.0", " 0.5"), true},
    {"HourLaterIntoTheYear2000", Texts8("12/31/99", "11:00 PM", "160.0", "45.0", " 0.5"), LookStep::HourLater,
     Texts8("1/1/0", "12:00 AM", "160.0", "45.0", " 0.5"), true},
    {"HourLaterAtTheLastHourStops", Texts8("12/31/49", "11:00 PM", "160.0", "45.0", " 0.5"), LookStep::HourLater,
     Texts8("12/31/49", "11:00 PM", "160.0", "45.0", " 0.5"), false},
    {"HourLaterBeforeTheLastHour", Texts8("12/31/49", "10:30 PM", "160.0", "45.0", " 0.5"), LookStep::HourLater,
     Texts8("12/31/49", "11:30 PM", "160.0", "45.0", " 0.5"), true},
    {"HourEarlierAtTheFirstHourStops", Texts8("1/1/50", "12:30 AM", "160.0", "45.0", " 0.5"), LookStep::HourEarlier,
     Texts8("1/1/50", "12:30 AM", "160.0", "45.0", " 0.5"), false},
};

class LookAroundStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(LookAroundStep, TypesTheNewValueIntoItsField) {
    const StepCase& c = GetParam();
    SetupFields fields = SetupFieldsFrom(c.before);
    ObserverValues values;
    NormaliseAllFields(fields, values);
    // Asserted, not just expected: if the normaliser had altered the texts, a difference after the
    // step could not be put down to the step.
    ASSERT_EQ(Texts(fields), c.before) << "the case starts from canonical texts";
    const LookOutcome outcome = TakeLookStep(c.step, fields, values);
    EXPECT_EQ(Texts(fields), c.after);
    EXPECT_EQ(outcome.changed, c.changed);
    // The clock's refusals say why; nothing else is ever refused.
    const bool clockStep = c.step == LookStep::HourLater || c.step == LookStep::HourEarlier;
    // Checks both directions at once: HourLaterAtTheLastHourStops must give a reason, while
    // RaiseAt90DoesNothing changes nothing either but must leave the refusal empty.
    EXPECT_EQ(!outcome.refusal.empty(), clockStep && !c.changed) << outcome.refusal;

    // The values are those the menu gives the same texts typed.
    SetupFields typed = SetupFieldsFrom(c.after);
    ObserverValues expected;
    NormaliseAllFields(typed, expected);
    // Exact equality is meant, since the value has to match the rounded text: TurnRight works out
    // 173.26 but types 173.3, and a value left at 173.26 would fail here.
    EXPECT_EQ(values.azimuth, expected.azimuth);
    EXPECT_EQ(values.altitude, expected.altitude);
    EXPECT_EQ(values.zoom, expected.zoom);
    // Steps over midnight have to carry in the values too: an hour after 11:00 PM on 12/31/99, the
    // hour, day and year have all changed.
    EXPECT_EQ(values.hour, expected.hour);
    EXPECT_EQ(values.day, expected.day);
    EXPECT_EQ(values.year, expected.year);
}

// The case's name ends the test's name, so it must be unique and hold only letters, digits and
// underscores, or GoogleTest rejects it.
INSTANTIATE_TEST_SUITE_P(Steps, LookAroundStep, ::testing::ValuesIn(kStepCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LookAround, TheClockFollowsNowOnTheSetupsOwnClock) {
    SetupFields fields = SetupFieldsFrom(Texts8("1/15/27", "09:00 PM", "160.0", "45.0", " 0.5"));
    ObserverValues values;
    NormaliseAllFields(fields, values);
    // 2027-01-16 02:30:59 at Greenwich is 9:30 PM the evening before on Eastern time.
    const std::int64_t at = 1'800'066'659;
    // Seconds are dropped, not rounded: 02:30:59 less five hours is 21:30:59, typed as 09:30 PM.
    LookOutcome outcome = SetClockTo(at, fields, values);
    EXPECT_TRUE(outcome.changed);
    EXPECT_EQ(fields.dateText.view(), "1/15/27");
    EXPECT_EQ(fields.timeText.view(), "09:30 PM");
    EXPECT_EQ(fields.zoneText.view(), "EST");
    // Measured against the clock the call above left: 59 seconds earlier is 9:30:00 PM, which
    // gives the same text.
    EXPECT_FALSE(SetClockTo(at - 59, fields, values).changed) << "the same minute";
    EXPECT_TRUE(SetClockTo(at + 1, fields, values).changed) << "the next minute";
    EXPECT_EQ(fields.timeText.view(), "09:31 PM");
    // 2050-01-01 06:00 at Greenwich, 1 AM in New York: beyond the two-digit year.
    outcome = SetClockTo(2'524'629'600, fields, values);
    // Typed, this date would be 1/1/50, which the fields take as the start of their range, a
    // century early.
    EXPECT_FALSE(outcome.changed);
    EXPECT_FALSE(outcome.refusal.empty());
}

}  // namespace
}  // namespace starchart
