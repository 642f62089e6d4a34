#include "machine/program_end.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace starchart {

std::string ComposeRunErrorReport(int number, CodeLocation where) {
    char report[64];
    std::snprintf(report, sizeof report, "Runtime error %03d at %04X:%04X.", number % 1000,
                  static_cast<unsigned>(where.segment), static_cast<unsigned>(where.offset));
    return report;
}

std::string DescribeFileFailure(const ProgramEnd::FileFailure& failure) {
    const std::filesystem::path directory = failure.file.parent_path().empty() ? "." : failure.file.parent_path();
    std::error_code ignored;
    const bool here = std::filesystem::equivalent(directory, ".", ignored);
    const std::filesystem::path shown = here ? failure.file.filename() : failure.file;
    return shown.string() + ": " + std::strerror(failure.hostError);
}

void StopWithRunError(int number, CodeLocation where) {
    throw ProgramEnd(ProgramEnd::Kind::RunError, number, ComposeRunErrorReport(number, where));
}

// Host file errors and the numbers the report gives them, after the DOS codes the
// program's users know:
//   ENOENT                    2   file not found
//   ENOENT, directory missing 3   path not found (RunErrorNumberForFileError tells them apart)
//   ENOTDIR, ENAMETOOLONG,
//   ELOOP                     3   path not found (a part of the path is no directory, or
//                                 the path cannot be followed)
//   EMFILE, ENFILE            4   too many open files
//   EACCES, EPERM, EISDIR     5   access denied (also a directory where a file should be)
//   ENOSPC, EDQUOT, EFBIG   101   disk write error (disk full, or a short write)
//   EROFS                   150   write-protected disk
//   ENXIO, ENODEV           152   drive not ready
//   EIO                     162   general failure of the device
//   anything else           162   general failure
int RunErrorNumberForHostError(int hostError) {
    switch (hostError) {
        case ENOENT: return 2;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP: return 3;
        case EMFILE:
        case ENFILE: return 4;
        case EACCES:
        case EPERM:
        case EISDIR: return 5;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return 101;
        case EROFS: return 150;
        case ENXIO:
        case ENODEV: return 152;
        default: return 162;
    }
}

// Linux reports a missing directory on the way to a file as ENOENT, like a missing file;
// the file's directory decides which of the two it was.
int RunErrorNumberForFileError(int hostError, const std::filesystem::path& file) {
    if (hostError == ENOENT) {
        std::filesystem::path directory = file.parent_path();
        if (directory.empty()) directory = ".";
        std::error_code ignored;
        if (!std::filesystem::is_directory(directory, ignored)) return 3;
    }
    return RunErrorNumberForHostError(hostError);
}

void StopWithFileError(int hostError, CodeLocation where, const std::filesystem::path& file) {
    const int number = RunErrorNumberForFileError(hostError, file);
    throw ProgramEnd(ProgramEnd::Kind::RunError, number, ComposeRunErrorReport(number, where),
                     ProgramEnd::FileFailure{file, hostError});
}

}  // namespace starchart
