// The start-up options in starchart-render: the fields it prints after applying them, and the
// star --find turns the view to, found at the chart's centre.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/render/render_run.h"

namespace starchart::testing {
namespace {

// The bundled catalogue and setup, in a directory of their own.
class BundledSky : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so a test starts from fresh copies and sees
    // no files another test wrote. This overload of copy_file throws when the source is missing or
    // the target exists, so a broken setup fails here and not as an odd rendering.
    BundledSky() {
        for (const char* file : {"STARS.DAT", "SETUP"}) {
            fs::copy_file(fs::path(STARCHART_SOURCE_DIR) / "data" / file, directory.path() / file);
        }
    }
    // Constructed before the constructor body runs, which lets the body copy into it. All the runs
    // within one test share it, so an output file stays there until a later run replaces it.
    WorkDirectory directory;
};

// Splits at newlines and keeps leading spaces, which expected fields such as " 74.0" need. A final
// newline adds no empty line ("a\nb\n" gives two entries), an empty text gives none, and a blank
// line in the middle is kept, so indexes into the result match printed positions.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

struct Case {
    const char* what;
    // Quotes inside the string hold a value with spaces together as one argument.
    const char* options;
    std::vector<std::string> fields;  // latitude to time zone, as printed
    const char* code;                 // the star --find names
    // Used only for the tolerance below and not compared with the output. A case without --zoom
    // therefore has to carry the setup's own 0.5.
    double zoom;
};

TEST_F(BundledSky, PlacesTimesAndStarsSetTheFieldsAndCentreTheStar) {
    // The expected longitudes count westwards from 0 to 360: Sydney's 151.21 east becomes 360 -
    // 151.21 = 208.8. Outside the American cases the time is converted to GMT, date included:
    // 05:00 on 1 March in Tokyo, nine hours ahead, is 08:00 PM on 2/28/27. The field is four
    // characters wide for latitude, so 33.87 south comes out as "-34.".
    const std::vector<Case> cases = {
        {"east of Greenwich, in winter",
         "--place Paris --time '2027-01-15 21:00' --find Betelgeuse",
         {"48.9", "357.7", "1/15/27", "08:00 PM", "GMT"},
         "ALPORI",
         0.5},
        {"west of Greenwich, summer time",
         "--place 'New York' --time '2027-07-04 22:00' --find Vega",
         {"40.7", " 74.0", "7/4/27", "10:00 PM", "EDT"},
         "ALPLYR",
         0.5},
        {"west of Greenwich, winter time",
         "--place 'New York' --time '2027-01-15 21:00' --find 'alpha cma'",
         {"40.7", " 74.0", "1/15/27", "09:00 PM", "EST"},
         "ALPCMA",
         0.5},
        {"south, across midnight and the year's end",
         "--place Sydney --time '2027-01-01 00:30' --find Canopus",
         {"-34.", "208.8", "12/31/26", "01:30 PM", "GMT"},
         "ALPCAR",
         0.5},
        {"south, by coordinates and an offset",
         "--lat 33.87S --lon 151.21E --time 2027-01-01T00:30+11:00 --find ALPCAR --zoom 2",
         {"-34.", "208.8", "12/31/26", "01:30 PM", "GMT"},
         "ALPCAR",
         2},
        {"far east, back across midnight",
         "--place Tokyo --time '2027-03-01 05:00' --find Arcturus --zoom 4",
         {"35.7", "220.3", "2/28/27", "08:00 PM", "GMT"},
         "ALPBOO",
         4},
        {"a namesake chosen by its country",
         "--place 'London, Canada' --time '2027-01-15 21:00' --find Capella",
         {"43.0", " 81.2", "1/15/27", "09:00 PM", "EST"},
         "ALPAUR",
         0.5},
    };
    for (const Case& c : cases) {
        // The table goes to the same name on every pass, so it has to be read before the next case
        // runs.
        const Outcome run = Render(directory, std::string(c.options) + " --print-setup --table plotted.tsv");
        // An ASSERT leaves the whole test, not just this case, so the cases after a failed run are
        // not tried. The EXPECT checks further down let the loop go on.
        ASSERT_EQ(run.exitCode, 0) << c.what << ": " << run.err;
        const std::vector<std::string> printed = Lines(run.out);
        // Guards the iterator arithmetic on the next line: begin() + 5 on a shorter vector would
        // be undefined.
        ASSERT_GE(printed.size(), 8u) << c.what;
        EXPECT_EQ(std::vector<std::string>(printed.begin(), printed.begin() + 5), c.fields) << c.what;

        // Where the chart put the star: at the centre, within what a tenth of a degree of
        // azimuth and altitude allows at this zoom.
        bool found = false;
        for (const std::string& line : Lines(ReadBytes(directory.path() / "plotted.tsv"))) {
            std::istringstream row(line);
            // Columns are taken by position. The first two are read only to step over them; x, y
            // and the code follow.
            std::string entry, index, x, y, code;
            std::getline(row, entry, '\t');
            std::getline(row, index, '\t');
            std::getline(row, x, '\t');
            std::getline(row, y, '\t');
            std::getline(row, code, '\t');
            // Comparing the code before converting anything matters: std::stoi throws on text that
            // is not a number, so rows of no interest must be passed over first.
            if (code != c.code) continue;
            found = true;
            // The same angle covers more pixels at a higher zoom, so the allowance grows with it:
            // 2 pixels at zoom 0.5, 5 at zoom 2 and 9 at zoom 4.
            const double allowed = 1 + 2 * c.zoom;
            // The point (159, 99) is the chart's centre, the same one the other tests hand to
            // --identify.
            EXPECT_LE(std::abs(std::stoi(x) - 159), allowed) << c.what << ": x " << x;
            EXPECT_LE(std::abs(std::stoi(y) - 99), allowed) << c.what << ": y " << y;
            break;
        }
        // Without this check a star missing from the table would pass unnoticed, since the
        // position checks run only on a matching row.
        EXPECT_TRUE(found) << c.what << ": " << c.code << " is not on the chart";
    }
}

// Checks the centring by a second route: --identify at the centre must name the star. The name is
// given in lower case here, so the search has to ignore case.
TEST_F(BundledSky, TheStarAtTheCentreIsTheOneAskedFor) {
    const Outcome run = Render(directory,
                               "--place Paris --time '2027-01-15 21:00' --find betelgeuse --identify 159 99");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("Betelgeuse (Alpha Orionis)"), std::string::npos) << run.out;
}

TEST_F(BundledSky, FindTakesDeepSkyObjectsAndTurnsTheirOverlayOn) {
    // The three ways of writing M31 must all lead to the same printed name, so a catalogue number
    // with or without a space and a common name are interchangeable. No case asks for an overlay.
    const struct {
        const char* options;
        const char* named;
    } cases[] = {
        {"--find M31", "M31 (Andromeda Galaxy)"},
        {"--find 'M 31' --zoom 3", "M31 (Andromeda Galaxy)"},
        {"--find 'Andromeda Galaxy'", "M31 (Andromeda Galaxy)"},
        {"--find Pleiades --zoom 2", "M45 (Pleiades)"},
        {"--find 'IC 434' --zoom 4", "IC 434 (Flame Nebula)"},
        {"--time '2027-08-15 23:00' --find 'NGC 7000'", "NGC 7000 (North America Nebula)"},
    };
    for (const auto& c : cases) {
        const Outcome run = Render(directory, std::string(c.options) + " --identify 159 99");
        ASSERT_EQ(run.exitCode, 0) << c.options << ": " << run.err;
        // The whole output is compared, so an extra line or a neighbouring object picked at the
        // centre fails the case.
        EXPECT_EQ(run.out, std::string("The selected object is ") + c.named + "\n") << c.options;
    }
}

TEST_F(BundledSky, AStarBelowTheHorizonIsRefusedWithItsRising) {
    // Sirius sets at about 2 in the morning in Paris in January and rises in the evening.
    Outcome run = Render(directory, "--place Paris --time '2027-01-15 09:00' --find Sirius --out sky.png");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    // The message repeats the value as it was typed and then gives the catalogue's code for it,
    // which shows that the name was recognised and only its position was refused.
    EXPECT_TRUE(run.err.starts_with("starchart-render: --find 'Sirius': ALPCMA is ")) << run.err;
    EXPECT_NE(run.err.find("below the horizon"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("it rises at about "), std::string::npos) << run.err;
    // The first newline has to be the last character, so the message is a single line and is ended
    // properly.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line";
    // The run was given --out, so the missing file shows that the refusal comes before any picture
    // is written.
    EXPECT_FALSE(fs::exists(directory.path() / "sky.png")) << "nothing is drawn";

    // Canopus never rises at Paris.
    run = Render(directory, "--place Paris --time '2027-01-15 21:00' --find Canopus");
    EXPECT_EQ(run.exitCode, 2);
    // A star that stays down all day gets different words, as there is no rising time to offer.
    EXPECT_NE(run.err.find("does not rise that day"), std::string::npos) << run.err;
}

TEST_F(BundledSky, BadValuesEndWithCode2AndOneLineNamingTheOption) {
    // Pairs a faulty command line with a piece of text its message must contain: the option with
    // the value quoted back, a suggested spelling, or the range of years accepted.
    struct Bad {
        const char* options;
        const char* named;
    };
    // The cases cover numbers out of range, text that is no number, impossible dates and times,
    // unknown names with and without a near match, an option short of a value, and options that
    // exclude one another, such as --now with --time.
    for (const Bad& bad : std::vector<Bad>{{"--lat 91", "--lat '91'"},
                                           {"--lon east", "--lon 'east'"},
                                           {"--place Qwxzvbnm", "--place 'Qwxzvbnm'"},
                                           {"--place Pariss", "did you mean Paris, France"},
                                           {"--find Xyzzy", "--find 'Xyzzy'"},
                                           {"--find Betelgeuze", "did you mean Betelgeuse"},
                                           {"--time '2027-02-30 21:00'", "--time '2027-02-30 21:00'"},
                                           {"--time '2051-01-01 21:00'", "1950 to 2049"},
                                           {"--now --time '2027-01-01 21:00'", "--now"},
                                           {"--find Vega --look 10 10", "--find"},
                                           {"--look 10", "--look"},
                                           {"--zoom 20", "--zoom '20'"},
                                           {"--time 25:00", "--time '25:00'"},
                                           {"--tonight --lat 10", "--tonight"},
                                           {"--tonight --place Paris --time '2051-01-01 21:00'", "1950 to 2049"},
                                           {"--here --place Paris", "--here"}}) {
        const Outcome run = Render(directory, std::string(bad.options) + " --out sky.png");
        EXPECT_EQ(run.exitCode, 2) << bad.options;
        EXPECT_NE(run.err.find(bad.named), std::string::npos) << bad.options << ": " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << bad.options << ": " << run.err;
        // The cases share one directory, so a picture drawn by one of them would make the later
        // ones fail here too. The first failure reported is the one to look at.
        EXPECT_FALSE(fs::exists(directory.path() / "sky.png")) << bad.options;
    }
}

// The codes of the stars of magnitude 4 or brighter that the bundled figure of a
// constellation joins ("___ORI" is "   ORI"): the plotted table keeps the first 400 stars of
// the catalogue's order, the brightest.
std::vector<std::string> FigureStars(const std::string& abbreviation) {
    std::vector<std::string> codes;
    for (const std::string& line :
         Lines(ReadBytes(fs::path(STARCHART_SOURCE_DIR) / "data" / "constellation_figures.txt"))) {
        std::istringstream words(line);
        std::string kind, constellation;
        words >> kind >> constellation;
        if (kind != "line" || constellation != abbreviation) continue;
        // After the constellation the row holds groups of four words, one group for a star. The
        // loop ends at the first incomplete group, so a row cut short gives only its whole groups.
        for (std::string code, magnitude, ra, dec; words >> code >> magnitude >> ra >> dec;) {
            // Exactly 4 is kept, since only larger, fainter magnitudes are skipped.
            if (std::stod(magnitude) > 4) continue;
            // The file writes underscores because reading by words would split a code at its
            // spaces. They must be turned back before the code can match one in the plotted table.
            std::replace(code.begin(), code.end(), '_', ' ');
            // A star where several strokes meet occurs more than once in the file but is listed
            // once, so the size of the result counts distinct stars.
            if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
        }
    }
    return codes;
}

// The codes the plotted table holds.
std::vector<std::string> PlottedCodes(const fs::path& table) {
    std::vector<std::string> codes;
    for (const std::string& line : Lines(ReadBytes(table))) {
        std::vector<std::string> fields;
        std::istringstream row(line);
        for (std::string field; std::getline(row, field, '\t');) fields.push_back(field);
        // The code is the fifth column, as in the centring test. Shorter rows are left out, which
        // keeps the index within range.
        if (fields.size() >= 5) codes.push_back(fields[4]);
    }
    return codes;
}

TEST_F(BundledSky, FindTurnsToEachKindOfTarget) {
    struct Target {
        const char* find;
        const char* atCentre;  // what the crosshair at the centre names
    };
    // Ends in a space because the options are appended straight to it.
    const std::string when = "--place Paris --time '2027-01-15 21:00' ";
    for (const Target& t : std::vector<Target>{
             // A star by the Bright Star Catalogue's abbreviation of its Greek letter, and by a
             // Flamsteed number the catalogue does not code it by (it codes ALPORI, ALPTAU).
             {"'alf Ori'", "Betelgeuse (Alpha Orionis)"},
             {"'58 Ori'", "Betelgeuse (Alpha Orionis)"},
             {"'87 Tau'", "Aldebaran (Alpha Tauri)"},
             {"'tet Ori'", "Theta Orionis"},
             // Planets and the Moon, where --planets draws them, their symbols turned on.
             {"Jupiter", "The selected object is Jupiter"},
             {"saturn", "The selected object is Saturn"},
             {"Moon", "The selected object is Moon"},
         }) {
        const Outcome run = Render(directory, when + "--find " + t.find + " --identify 159 99");
        ASSERT_EQ(run.exitCode, 0) << t.find << ": " << run.err;
        EXPECT_NE(run.out.find(t.atCentre), std::string::npos) << t.find << ": " << run.out;
    }

    // A constellation by name, abbreviation or genitive: the whole figure on the chart, zoomed
    // in from the setup's 0.5 as far as it fits.
    struct Constellation {
        const char* find;
        const char* abbreviation;
        // Both bounds are exclusive. Orion must end between 0.3 and 0.5 and the wider Ursa Major
        // between 0.15 and 0.3, so a run that left the setup's 0.5 alone would fail for either.
        double fewest, most;  // the zoom's bounds
    };
    for (const Constellation& c : std::vector<Constellation>{{"Orion", "Ori", 0.3, 0.5},
                                                             {"ori", "Ori", 0.3, 0.5},
                                                             {"'Ursa Major'", "UMa", 0.15, 0.3},
                                                             {"UMa", "UMa", 0.15, 0.3},
                                                             {"'Ursae Majoris'", "UMa", 0.15, 0.3}}) {
        const Outcome run = Render(directory, when + "--find " + c.find + " --print-setup --table plotted.tsv");
        ASSERT_EQ(run.exitCode, 0) << c.find << ": " << run.err;
        const std::vector<std::string> plotted = PlottedCodes(directory.path() / "plotted.tsv");
        const std::vector<std::string> figure = FigureStars(c.abbreviation);
        // Keeps the loop below from passing with nothing to check: a wrong abbreviation or an
        // unreadable figure file would give an empty list.
        EXPECT_GE(figure.size(), 7u) << c.abbreviation;
        for (const std::string& code : figure) {
            EXPECT_NE(std::find(plotted.begin(), plotted.end(), code), plotted.end()) << c.find << ": " << code;
        }
        // Stays 0 when no zoom line is printed, which then fails the lower bound.
        double zoom = 0;
        for (const std::string& line : Lines(run.out)) {
            // Five is the length of "zoom" and its tab. The labelled line is read here, while the
            // eighth line of the output shows the zoom with one decimal, as in " 2.0".
            if (line.starts_with("zoom\t")) zoom = std::stod(line.substr(5));
        }
        EXPECT_GT(zoom, c.fewest) << c.find;
        EXPECT_LT(zoom, c.most) << c.find;
    }
    // A zoom given wins, and the centre stays.
    const Outcome zoomed = Render(directory, when + "--find Orion --zoom 2 --print-setup");
    ASSERT_EQ(zoomed.exitCode, 0) << zoomed.err;
    EXPECT_EQ(Lines(zoomed.out).at(7), " 2.0");
    // The sixth line must be the same with and without --zoom, which is how the unmoved centre is
    // checked. at() throws on a short output, where [] would read past the end.
    EXPECT_EQ(Lines(zoomed.out).at(5), Lines(Render(directory, when + "--find Orion --print-setup").out).at(5));
}

TEST_F(BundledSky, ABodyBelowTheHorizonIsRefusedWithItsRising) {
    const Outcome run = Render(directory, "--place Paris --time '2027-01-15 21:00' --find Sun --out sky.png");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.starts_with("starchart-render: --find 'Sun': Sun is ")) << run.err;
    // The message speaks in the place's own time, CET, although the printed setup gives Paris in
    // GMT.
    EXPECT_NE(run.err.find("below the horizon at 21:00 CET on 2027-01-15"), std::string::npos) << run.err;
    // Sunrise in Paris in mid-January is at about 8:40.
    EXPECT_NE(run.err.find("it rises at about 08:4"), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_FALSE(fs::exists(directory.path() / "sky.png"));

    // Planet names get spelling suggestions as stars and places do.
    const Outcome misspelt = Render(directory, "--find Jupitr --out sky.png");
    EXPECT_EQ(misspelt.exitCode, 2);
    EXPECT_NE(misspelt.err.find("did you mean Jupiter?"), std::string::npos) << misspelt.err;
}

TEST_F(BundledSky, PlacesAsPeopleNameThem) {
    struct Case {
        const char* place;
        const char* latitude;
        const char* longitude;
        const char* told;  // on standard error, or nothing
    };
    // A plain or accented name that settles the place prints no remark. Another language's name, a
    // missing accent or a name shared by several places still succeeds, but standard error says
    // which place was taken or how to ask for the others.
    for (const Case& c : std::vector<Case>{
             {"Wien", "48.2", "343.6", "--place 'Wien': Vienna, Austria"},
             {"'São Paulo'", "-24.", " 46.6", ""},
             {"Munchen", "48.1", "348.4", "--place 'Munchen': Munich, Germany"},
             {"'Paris, TX'", "33.7", " 95.6", ""},
             {"Portland", "45.5", "122.7",
              "other places of that name: --place 'Portland, Maine, United States', --place 'Portland, Texas, "
              "United States'"},
         }) {
        const Outcome run = Render(directory, std::string("--place ") + c.place + " --print-setup");
        ASSERT_EQ(run.exitCode, 0) << c.place << ": " << run.err;
        const std::vector<std::string> printed = Lines(run.out);
        EXPECT_EQ(printed.at(0), c.latitude) << c.place;
        EXPECT_EQ(printed.at(1), c.longitude) << c.place;
        // An empty text demands complete silence on standard error, not merely the absence of a
        // certain message.
        if (*c.told == '\0') {
            EXPECT_EQ(run.err, "") << c.place;
        } else {
            EXPECT_NE(run.err.find(c.told), std::string::npos) << c.place << ": " << run.err;
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        }
    }
    const Outcome misspelt = Render(directory, "--place Lodnon --out sky.png");
    EXPECT_EQ(misspelt.exitCode, 2);
    EXPECT_NE(misspelt.err.find("did you mean London, United Kingdom"), std::string::npos) << misspelt.err;
    // The limit of 300 characters below is far under the 100000 given, so it holds only if the
    // message leaves the name out or shortens it.
    const Outcome endless = Render(directory, "--place " + std::string(100000, 'a') + " --out sky.png");
    EXPECT_EQ(endless.exitCode, 2);
    EXPECT_NE(endless.err.find("no place has so long a name"), std::string::npos);
    EXPECT_LT(endless.err.size(), 300u) << "the name is not repeated whole";
}

TEST_F(BundledSky, TheMachinesZoneReadsATimeWithoutPlace) {
    // The zone is set in this process's environment for the rendering run to pick up; the last
    // argument replaces a value already there.
    setenv("TZ", "America/Los_Angeles", 1);
    const Outcome run = Render(directory, "--time '2027-07-04 21:15' --print-setup");
    // Comes before the first ASSERT, since a failing one returns at once and would leave the zone
    // set for the tests that follow.
    unsetenv("TZ");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> printed = Lines(run.out);
    ASSERT_GE(printed.size(), 8u);
    EXPECT_EQ(printed[2], "7/4/27");
    EXPECT_EQ(printed[3], "09:15 PM");
    EXPECT_EQ(printed[4], "PDT");
    EXPECT_EQ(printed[0], "40.0") << "SETUP's place stays";
}

TEST_F(BundledSky, TheVersionIsTheDebianPackages) {
    // debian/changelog begins "starchart (VERSION) ...".
    const std::string changelog = ReadBytes(fs::path(STARCHART_SOURCE_DIR) / "debian" / "changelog");
    const std::size_t open = changelog.find('(');
    // rfind from position 0 can match only at the very start, so this is a "starts with" test. It
    // also ensures that a bracket was found before the substring is cut.
    ASSERT_EQ(changelog.rfind("starchart (", 0), 0u);
    // Takes what lies between the first pair of brackets. For "starchart (1.2)" the brackets are
    // at 10 and 14, so 14 - 10 - 1 = 3 characters are copied from 11.
    const std::string version = changelog.substr(open + 1, changelog.find(')') - open - 1);
    const Outcome run = Render(directory, "--version");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "starchart-render " + version + "\n");
    EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace starchart::testing
