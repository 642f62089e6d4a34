// Finding a place of the bundled table by the names people write.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "options/folded_name.h"
#include "options/places.h"

namespace starchart {
namespace {

// Looks places up by what people type and checks which one FindPlace settles on, what else it
// offers and when it refuses. A search yields a place, with namesakes if the name was bare, or
// else near spellings, or the mark that the text is too long. Later tests take the parts beneath:
// FoldedName, which brings typed and stored names to one form, and the spelling distances. One
// test reads the data table itself and asks for its names again, to show that the folding done
// there agrees with the program's.
TEST(Places, NamesFindThePlaceTheyMean) {
    struct Case {
        const char* asked;
        const char* name;
        const char* province;
        const char* country;
        const char* zone;
    };
    for (const Case& c : std::vector<Case>{
             {"Paris", "Paris", "", "France", "Europe/Paris"},
             {"PARIS", "Paris", "", "France", "Europe/Paris"},
             {"paris, france", "Paris", "", "France", "Europe/Paris"},
             {"Paris, FR", "Paris", "", "France", "Europe/Paris"},
             // The local name and the English one, with accents or without.
             {"Wien", "Vienna", "", "Austria", "Europe/Vienna"},
             {"München", "Munich", "", "Germany", "Europe/Berlin"},
             {"Munchen", "Munich", "", "Germany", "Europe/Berlin"},
             {"Köln", "Köln", "", "Germany", "Europe/Berlin"},
             {"Koln", "Köln", "", "Germany", "Europe/Berlin"},
             {"Cologne", "Köln", "", "Germany", "Europe/Berlin"},
             {"Roma", "Rome", "", "Italy", "Europe/Rome"},
             {"Kiev", "Kyiv", "", "Ukraine", "Europe/Kyiv"},
             {"Kyiv", "Kyiv", "", "Ukraine", "Europe/Kyiv"},
             {"Praha", "Prague", "", "Czech Republic", "Europe/Prague"},
             {"Rio", "Rio de Janeiro", "", "Brazil", "America/Sao_Paulo"},
             {"São Paulo", "São Paulo", "", "Brazil", "America/Sao_Paulo"},
             {"Sao Paulo", "São Paulo", "", "Brazil", "America/Sao_Paulo"},
             {"ZÜRICH", "Zürich", "", "Switzerland", "Europe/Zurich"},
             {"Krakow", "Kraków", "", "Poland", "Europe/Warsaw"},
             {"saint étienne", "Saint-Étienne", "", "France", "Europe/Paris"},
             {"  reykjavik ", "Reykjavík", "", "Iceland", "Atlantic/Reykjavik"},
             {"Biel", "Biel/Bienne", "", "Switzerland", "Europe/Zurich"},
             // Of namesakes the largest, unless a country, state or province says otherwise.
             {"Washington", "Washington", "District of Columbia", "United States", "America/New_York"},
             {"Washington, D.C.", "Washington", "District of Columbia", "United States", "America/New_York"},
             {"Washington, UK", "Washington", "", "United Kingdom", "Europe/London"},
             {"Paris, Texas", "Paris", "Texas", "United States", "America/Chicago"},
             {"Paris, TX", "Paris", "Texas", "United States", "America/Chicago"},
             {"Paris, USA", "Paris", "Texas", "United States", "America/Chicago"},
             {"Portland, OR", "Portland", "Oregon", "United States", "America/Los_Angeles"},
             {"Portland, Maine, US", "Portland", "Maine", "United States", "America/New_York"},
             {"London", "London", "", "United Kingdom", "Europe/London"},
             {"London, Canada", "London", "Ontario", "Canada", "America/Toronto"},
             {"London, ON", "London", "Ontario", "Canada", "America/Toronto"},
             {"Perth, WA", "Perth", "Western Australia", "Australia", "Australia/Perth"},
             {"Perth, Scotland", "Perth", "", "United Kingdom", "Europe/London"},
             // A principal place of the tz database's own table that the gazetteer lacks.
             {"Yangon", "Yangon", "", "Myanmar", "Asia/Yangon"},
         }) {
        const PlaceSearch search = FindPlace(c.asked);
        ASSERT_TRUE(search.place) << c.asked;
        EXPECT_EQ(search.place->name, c.name) << c.asked;
        EXPECT_EQ(search.place->province, c.province) << c.asked;
        EXPECT_EQ(search.place->country, c.country) << c.asked;
        EXPECT_EQ(search.place->zone, c.zone) << c.asked;
    }
    // The loop has already asserted that Paris is found, and a failed assertion leaves the test,
    // so the place can be read here without another check.
    const PlaceSearch paris = FindPlace("Paris");
    EXPECT_NEAR(paris.place->latitude, 48.85, 0.06);
    EXPECT_NEAR(paris.place->longitude, 2.35, 0.06) << "east positive";
    // South and west are negative, which these two places pin down. If the place were missing,
    // value() would throw and fail the test.
    EXPECT_NEAR(FindPlace("Sydney").place.value().latitude, -33.87, 0.06);
    EXPECT_NEAR(FindPlace("Portland, OR").place.value().longitude, -122.68, 0.06);
}

TEST(Places, ABareNameTellsTheOtherPlacesOfThatName) {
    const PlaceSearch portland = FindPlace("Portland");
    ASSERT_TRUE(portland.place);
    EXPECT_EQ(PlaceLabel(*portland.place), "Portland, Oregon, United States");
    // Must be an assertion, as the first namesake is read by index below.
    ASSERT_GE(portland.namesakes.size(), 2u);
    EXPECT_LE(portland.namesakes.size(), 3u);
    EXPECT_EQ(PlaceLabel(portland.namesakes[0]), "Portland, Maine, United States") << "the next most populous";
    // Each label picks its own place again.
    for (const Place& namesake : portland.namesakes) {
        const PlaceSearch again = FindPlace(PlaceLabel(namesake));
        ASSERT_TRUE(again.place) << PlaceLabel(namesake);
        // Namesakes share their name, so the coordinates tell which one came back. They are
        // compared exactly because the same place has to be found, not one nearby.
        EXPECT_EQ(again.place->latitude, namesake.latitude) << PlaceLabel(namesake);
        EXPECT_EQ(again.place->longitude, namesake.longitude) << PlaceLabel(namesake);
    }
    EXPECT_TRUE(FindPlace("Reykjavik").namesakes.empty());
    // Paris does have a namesake, as the one in France shows; naming the state is what leaves the
    // list empty.
    EXPECT_TRUE(FindPlace("Paris, Texas").namesakes.empty()) << "a qualified name is not bare";
}

TEST(Places, ANearMissSuggestsTheNamesSpeltNearlySo) {
    struct Case {
        const char* asked;
        const char* first;
    };
    // The last case is spelt correctly but names an unknown country. It must not fall back on the
    // Paris in France as found, only suggest it, and the suggestion carries the country so that it
    // can be typed as it stands.
    for (const Case& c : std::vector<Case>{{"Lodnon", "London, United Kingdom"},
                                           {"Pariss", "Paris, France"},
                                           {"Sydny", "Sydney, New South Wales, Australia"},
                                           {"Muenchn", "Munich, Germany"},
                                           {"Paris, Narnia", "Paris, France"}}) {
        const PlaceSearch search = FindPlace(c.asked);
        EXPECT_FALSE(search.place) << c.asked;
        ASSERT_FALSE(search.nearNames.empty()) << c.asked;
        EXPECT_EQ(search.nearNames.front(), c.first) << c.asked;
        EXPECT_LE(search.nearNames.size(), 3u) << c.asked;
    }
    EXPECT_TRUE(FindPlace("Qwxzvbnm").nearNames.empty());
    EXPECT_FALSE(FindPlace("").place);
    // Once the comma and the spaces are taken away no name is left, so this counts as empty input.
    EXPECT_FALSE(FindPlace(" , ").place);
}

TEST(Places, ANameLongerThanAnyPlacesIsRefusedAtOnce) {
    const std::size_t longest = LongestPlaceName();
    EXPECT_GT(longest, 20u);
    EXPECT_LT(longest, 100u);
    // One character over the limit is enough, and the limit holds for the part after a comma too.
    // The last text is short but has four parts, one more than "Portland, Maine, US", and is
    // refused in the same way.
    for (const std::string& asked : {std::string(100000, 'a'), std::string(longest + 1, 'x'),
                                     "Paris, " + std::string(longest + 1, 'x'), std::string("a, b, c, d")}) {
        const PlaceSearch search = FindPlace(asked);
        EXPECT_TRUE(search.tooLong) << asked.substr(0, 20);
        EXPECT_FALSE(search.place);
        EXPECT_TRUE(search.nearNames.empty());
    }
    EXPECT_FALSE(FindPlace(std::string(longest, 'x')).tooLong) << "the longest name's length is a place's";
}

// The table's names were folded when it was written, by the data tools; every name of a
// place must be found as the program folds what is typed, in ASCII or as written.
TEST(Places, TheTablesFoldAndTheProgramsAgree) {
    std::ifstream table(std::string(STARCHART_SOURCE_DIR) + "/data/places.tsv");
    ASSERT_TRUE(table);
    std::size_t checked = 0, row = 0;
    std::map<std::string, std::size_t> firstRows;  // a folded own name, and where it first comes
    for (std::string line; std::getline(table, line);) {
        if (line.empty() || line.front() == '#') continue;
        std::vector<std::string> fields;
        std::istringstream split(line);
        // Empty columns in the middle of a row are kept, but getline gives nothing after a final
        // tab, so a row whose last column is empty would come out one short and fail the count
        // below.
        for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
        ASSERT_EQ(fields.size(), 11u) << line;
        ++row;
        // Has to come before the skip below, so that plain ASCII names are recorded too. emplace
        // leaves an existing entry alone, which keeps the earliest row of a name that comes again.
        firstRows.emplace(FoldedName(fields[0]), row);
        // The cast matters where char is signed: the first byte of "ü", 0xC3, would be -61 there,
        // pass as below 0x80 and make the name look like ASCII.
        const bool ascii = std::all_of(fields[0].begin(), fields[0].end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        // Every name written with letters beyond ASCII among the first thousand places, and
        // one place in fifty after them.
        if (ascii || (row > 1000 && row % 50 != 0)) continue;
        for (const std::string& name : {fields[0], fields[1]}) {
            // The seventh column is added as a qualifier, which keeps namesakes elsewhere from
            // being found instead.
            const PlaceSearch search = FindPlace(name + ", " + fields[6]);
            ASSERT_TRUE(search.place) << name << ", " << fields[6];
            // This place, or one more populous that goes by its name too (Tolyatti was
            // Stavropol).
            const auto found = firstRows.find(FoldedName(search.place->name));
            // The map holds only the rows read so far, so a found place whose name first comes
            // further down the table fails here.
            ASSERT_NE(found, firstRows.end()) << name;
            EXPECT_LE(found->second, row) << name;
        }
        ++checked;
    }
    // Guards against passing on nothing: if the filter above skipped nearly all rows, the loop
    // would succeed without having tested the folding.
    EXPECT_GT(checked, 150u);
}

TEST(Places, FoldedNamesDropCaseAccentsAndPunctuation) {
    struct Case {
        const char* written;
        const char* folded;
    };
    // Hyphens and tabs become spaces, runs of them shrink to one and those at the ends go, while
    // full stops, commas and apostrophes vanish without leaving a gap. One letter may become two,
    // as "ß" gives "ss". When adding bytes as escapes, mind that \x takes in each hex digit that
    // follows: "\x83o" ends before the o, but "\x83a" would not end before the a.
    for (const Case& c : std::vector<Case>{
             {"Zürich", "zurich"},
             {"Saint-Étienne", "saint etienne"},
             {"  St. John's  ", "st johns"},
             {"Washington, D.C.", "washington dc"},
             {"Łódź", "lodz"},
             {"Straße", "strasse"},
             {"Ærøskøbing", "aeroskobing"},
             {"Þórshöfn", "thorshofn"},
             {"Hà Nội", "ha noi"},
             {"Hawaiʻi", "hawaii"},
             {"Bételgeuse", "betelgeuse"},
             {"Sa\xcc\x83o", "sao"},  // a combining tilde
             {"İstanbul", "istanbul"},
             {"Москва", "Москва"},      // other scripts stay as they are
             {"\xff\xfe", "\xff\xfe"},  // bytes that are not UTF-8 too
             {"\xc3", "\xc3"},
             {"a\xe2\x80", "a\xe2\x80"},
             {"- a\t-\tb -", "a b"},
         }) {
        EXPECT_EQ(FoldedName(c.written), c.folded) << c.written;
    }
}

TEST(Places, SpellingDistancesAreBoundedAndCountASwapAsOne) {
    struct Case {
        const char* a;
        const char* b;
        std::size_t distance;
    };
    // "lodnon" needs one swap of neighbours, which would cost two as separate replacements.
    // "kitten" takes three edits: k to s, e to i, and a g added.
    for (const Case& c : std::vector<Case>{{"london", "london", 0},
                                           {"lodnon", "london", 1},
                                           {"londn", "london", 1},
                                           {"paris", "pariss", 1},
                                           {"kitten", "sitting", 3},
                                           {"", "abc", 3},
                                           {"abc", "", 3}}) {
        EXPECT_EQ(SpellingDistance(c.a, c.b), c.distance) << c.a << " " << c.b;
        EXPECT_EQ(SpellingDistance(c.b, c.a), c.distance) << c.b << " " << c.a;
        for (std::size_t limit = 0; limit < 5; ++limit) {
            // A distance over the limit comes back as limit + 1, meaning only "more than that":
            // for "kitten" and "sitting" the limits 0 to 4 give 1, 2, 3, 3, 3.
            EXPECT_EQ(SpellingDistanceUpTo(c.a, c.b, limit), std::min(c.distance, limit + 1))
                << c.a << " " << c.b << " up to " << limit;
        }
    }
}

}  // namespace
}  // namespace starchart
