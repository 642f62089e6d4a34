// starchart-render --check, --stars, --setup and --out -.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/render/render_run.h"

namespace starchart::testing {
namespace {

// Binary mode, since the tests depend on exact carriage returns, line feeds and the Ctrl-Z. The
// temporary stream is closed when the statement ends, before the binary is started.
void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

TEST(RenderCheck, ReportsEveryRecordReadOtherwiseThanItSeemsByLine) {
    WorkDirectory directory;
    Write(directory.path() / "STARS.DAT",
          "ALPORI 05552+0724  0.5  1.85\r\n"    // 1: as it should be
          "BETXYZ 05145-0812  0.1 -0.03 x\r\n"  // 2: text past column 28, unknown constellation
          "\r\n"                                // 3: an empty line
          "GAMORI 05251+0621 1.6 -0.22\r\n"     // 4: shifted a column
          "DELORI 0532x+0018  2.2  0.22\r\n"    // 5: a group that is no number
          "EPSORI 05362-0112  -.7  0.19\r\n"    // 6: a sign in the magnitude's group
          "ZETORI 0540\r\n"                     // 7: stops early
          "ETAORI 05245-0224  3.4  0.17\n"      // 8: a line feed alone joins the next line
          "THEORI 05353-0523  4.0  0.02\r\n"
          "IOTORI 05355-0555  2.8 -0.24\x1a"  // 9: a Ctrl-Z before the end
          "KAPORI 05478-0940  2.1 -0.17\r\n");
    // Seven lines where eight are wanted; only the fifth and seventh are as they should be.
    Write(directory.path() / "SETUP", "40.25\r\nabc\r\n2/30/27\r\n12:30\r\nEST\r\n400\r\n45.0\r\n");
    const Outcome run = Render(directory, "--check");
    // The exit code is 1 when there is something to report, 0 when there is nothing and 2 when a
    // file cannot be read. The report itself goes to standard output.
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.err, "");
    // Each message is looked for anywhere in the output, so their order is not tested. The columns
    // can be counted in the records: in GAMORI's, one blank too few puts '.6 ' in columns 20 to 22
    // and the minus sign in column 23. The 30 bytes after the Ctrl-Z are KAPORI's 28 columns and
    // its line end.
    for (const char* expected : {
             "STARS.DAT:2: text past column 28 is not read: ' x'",
             "STARS.DAT:2: columns 4-6 'XYZ' is no constellation the program knows",
             "STARS.DAT:3: an empty line is read as a star",
             "STARS.DAT:4: column 23 '-' is not read: the columns may be shifted",
             "STARS.DAT:4: columns 20-22 (magnitude) '.6 ' is not a number: read as 0",
             "STARS.DAT:5: columns 10-12 (right ascension tenths of minutes) '32x' is not a number",
             "STARS.DAT:6: columns 20-22 (magnitude) '-.7' holds a sign",
             "STARS.DAT:7: the line stops at column 11",
             "STARS.DAT:8: 1 line feed without a carriage return",
             "STARS.DAT:9: a Ctrl-Z ends the file: the 30 bytes after it are not read",
             "SETUP:1: the latitude '40.25' is cut to its field's 4 characters: '40.2'",
             "SETUP:2: the longitude 'abc' is not a number",
             "SETUP:3: the date '2/30/27' is read as '2/28/27'",
             "SETUP:4: the time '12:30' is read as '12:00 AM'",
             "SETUP:6: the azimuth '400' is out of range: read as ' 0.0'",
             "SETUP:8: the file ends before line 8",
             "STARS.DAT: 9 stars, ",
         }) {
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
    }
    // Lines without a fault must not be mentioned at all. The colon after the number keeps 1 from
    // matching 10 and the like.
    EXPECT_EQ(run.out.find("STARS.DAT:1:"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("SETUP:5:"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("SETUP:7:"), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(directory.path() / "chart.png")) << "--check draws nothing";
}

TEST(RenderCheck, FilesAsTheProgramWritesThemHaveNothingToReport) {
    WorkDirectory directory;
    for (const char* file : {"STARS.DAT", "SETUP"}) {
        fs::copy_file(fs::path(STARCHART_SOURCE_DIR) / "data" / file, directory.path() / file);
    }
    const Outcome run = Render(directory, "--check");
    // Covers both files, as a report on either would make it 1.
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("SETUP: 0 to report"), std::string::npos) << run.out;

    // A setup written with line feeds alone is one line to the program.
    Write(directory.path() / "SETUP", "40.0\n 75.2\n1/15/27\n09:00 PM\nEST\n160.0\n45.0\n 0.5\n");
    const Outcome joined = Render(directory, "--check");
    // Only SETUP was overwritten and the catalogue passed above, so this 1 comes from the setup.
    EXPECT_EQ(joined.exitCode, 1);
    EXPECT_NE(joined.out.find("SETUP:1: 8 line feeds without a carriage return"), std::string::npos) << joined.out;
    EXPECT_NE(joined.out.find("SETUP:2: the file ends before line 2"), std::string::npos) << joined.out;
}

TEST(RenderCheck, AMissingFileGivesTheRunTimeErrorReport) {
    WorkDirectory directory;
    const Outcome run = Render(directory, "--check");
    // The exit code repeats the number of the run-time error.
    EXPECT_EQ(run.exitCode, 2);
    // SETUP is missing too, but the catalogue is read first and the run ends there.
    EXPECT_EQ(run.err, "Runtime error 002 at 0002:001A.\nstarchart-render: STARS.DAT: No such file or directory\n");
}

TEST(RenderFiles, StarsAndSetupMayLieElsewhere) {
    WorkDirectory directory;
    directory.copyChartFixture("orion");
    fs::create_directory(directory.path() / "elsewhere");
    // Moved, not copied: with nothing left under the usual names, a run that ignored the options
    // would fail.
    fs::rename(directory.path() / "STARS.DAT", directory.path() / "elsewhere" / "orion.dat");
    fs::rename(directory.path() / "SETUP", directory.path() / "elsewhere" / "orion.setup");
    const Outcome run = Render(directory, "--stars elsewhere/orion.dat --setup elsewhere/orion.setup --print-setup");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The first line printed is the latitude, whose field is 4 characters wide, so it is compared
    // with the first 4 bytes of the setup.
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
              ReadBytes(directory.path() / "elsewhere" / "orion.setup").substr(0, 4));

    // No SETUP lies in the usual place either; the error still names the catalogue, the first file
    // read.
    const Outcome missing = Render(directory, "--stars elsewhere/none.dat --print-setup");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(missing.err,
              "Runtime error 002 at 0002:001A.\nstarchart-render: elsewhere/none.dat: No such file or directory\n");
}

TEST(RenderFiles, OutDashWritesThePictureToStandardOutput) {
    WorkDirectory directory;
    directory.copyChartFixture("orion");
    const Outcome run = Render(directory, "--out -");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_GT(run.out.size(), 8u);
    // The PNG signature holds both a CR LF and a lone line feed, so it would not survive any
    // translation of line ends on its way out.
    EXPECT_EQ(run.out.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // The dash must not be taken for a file name, nor may the default picture be written beside
    // it.
    EXPECT_FALSE(fs::exists(directory.path() / "-"));
    EXPECT_FALSE(fs::exists(directory.path() / "chart.png"));
}

}  // namespace
}  // namespace starchart::testing
