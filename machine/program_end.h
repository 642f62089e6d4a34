#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace starchart {

// Where a failing check sits, printed in the run-time error report as SSSS:OOOO.
struct CodeLocation {
    std::uint16_t segment = 0;
    std::uint16_t offset = 0;
};

// The one way the program ends early: thrown by StopWithRunError, by the console on
// Ctrl-Break and by the machine when the window closes; caught only by the program's entry
// (and by tests), so that every backend can restore its screen on the way out. It is no
// error, and no std::exception: a handler for failures cannot swallow it by mistake.
class ProgramEnd {
public:
    enum class Kind { RunError, Break, Closed };

    // The file and the host's error number when a file operation failed.
    struct FileFailure {
        std::filesystem::path file;
        int hostError = 0;
    };

    ProgramEnd(Kind kind, int exitCode, std::string report = {}, std::optional<FileFailure> fileFailure = {})
        : kind_(kind), exitCode_(exitCode), report_(std::move(report)), fileFailure_(std::move(fileFailure)) {}

    Kind kind() const { return kind_; }
    int exitCode() const { return exitCode_; }
    // "Runtime error 002 at 0002:001A." for a run-time error (no line end), else empty.
    const std::string& report() const { return report_; }
    // Which file failed and why, for the line the host prints once its screen is restored.
    const std::optional<FileFailure>& fileFailure() const { return fileFailure_; }

private:
    Kind kind_;
    int exitCode_;
    std::string report_;
    std::optional<FileFailure> fileFailure_;
};

// "STARS.DAT: No such file or directory": the failed file, named as the user gave it (its
// bare name when it lies in the current directory), and the system's reason.
std::string DescribeFileFailure(const ProgramEnd::FileFailure& failure);

// The run-time error of a program whose memory has run out.
inline constexpr int kHeapOverflowError = 203;

// "Runtime error NNN at SSSS:OOOO." with three decimal digits and upper-case hex.
std::string ComposeRunErrorReport(int number, CodeLocation where);

// Ends the program with the run-time error report and number as exit code.
[[noreturn]] void StopWithRunError(int number, CodeLocation where);

// Ends the program after a failed operation on file; hostError is the errno of the failure.
// The file's path tells a missing directory on the way to it (path not found) from a
// missing file.
[[noreturn]] void StopWithFileError(int hostError, CodeLocation where, const std::filesystem::path& file);

// The report's number for a host file error (see program_end.cpp for the table).
int RunErrorNumberForHostError(int hostError);
// The same for an operation on file: ENOENT with the file's directory missing is 3.
int RunErrorNumberForFileError(int hostError, const std::filesystem::path& file);

}  // namespace starchart
