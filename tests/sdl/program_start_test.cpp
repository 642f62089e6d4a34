// The starchart executable itself, started as a user would start it.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Runs the built executable through the shell and judges it by its exit code and printed text.
// Start reads the pipe to its end before pclose waits for the status, so the output is complete.
// An exitCode of -1 means that the pipe could not be opened or that the command did not exit
// normally.
struct ProgramRun {
    int exitCode = -1;
    std::string output;  // standard output and error together
};

ProgramRun Start(const std::string& command) {
    ProgramRun run;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) run.output += buffer.data();
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(StarchartProgram, WithoutDisplayOrTerminalSaysWhatItNeeds) {
    // The x11 driver needs a display, and both variables that could name one are removed; input
    // from /dev/null is no terminal either.
    const ProgramRun run = Start("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 '" STARCHART_PROGRAM
                                 "' </dev/null");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("needs a display"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("no display could be opened"), std::string::npos) << run.output;
}

TEST(StarchartProgram, HelpAndVersionAnswerAndEnd) {
    const ProgramRun help = Start("'" STARCHART_PROGRAM "' --help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("STARS.DAT and SETUP"), std::string::npos) << help.output;
    const ProgramRun version = Start("'" STARCHART_PROGRAM "' --version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output.rfind("starchart ", 0), 0u) << version.output;
    // One version for the package and every program: debian/changelog's.
    std::ifstream changelog(STARCHART_SOURCE_DIR "/debian/changelog");
    std::string head;
    std::getline(changelog, head);
    ASSERT_EQ(head.rfind("starchart (", 0), 0u) << head;
    // The version starts after the 11 characters of "starchart (": with "starchart (1.2-3)" the
    // bracket closes at 16, giving the 5 characters "1.2-3".
    EXPECT_EQ(version.output, "starchart " + head.substr(11, head.find(')') - 11) + "\n");
}

}  // namespace
