#pragma once

// Running the real starchart-render binary, as users run it, in a scratch directory.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/scratch_directory.h"

namespace starchart::testing {

namespace fs = std::filesystem;

// A scratch directory that takes the chart fixtures.
class WorkDirectory : public ScratchDirectory {
public:
    void copyChartFixture(const std::string& name) const {
        for (const char* file : {"STARS.DAT", "SETUP"}) {
            fs::copy_file(fs::path(STARCHART_FIXTURES) / "chart" / name / file, path() / file);
        }
    }
};

struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

// Runs starchart-render with arguments in directory; standard output and error are kept in
// files beside the work directory so they are not among its files.
inline Outcome Render(const WorkDirectory& directory, const std::string& arguments) {
    const fs::path out = directory.path().string() + ".out", err = directory.path().string() + ".err";
    const std::string command = "cd '" + directory.path().string() + "' && '" STARCHART_RENDER_BINARY "' " + arguments +
                                " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    Outcome run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadBytes(out);
    run.err = ReadBytes(err);
    fs::remove(out);
    fs::remove(err);
    return run;
}

}  // namespace starchart::testing
