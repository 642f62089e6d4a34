#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <span>

#include "machine/program_end.h"

namespace starchart {

// Where each step of a write is reported when it fails, in the run-time error report.
struct WriteLocations {
    CodeLocation create;  // looking at the target, creating the new file
    CodeLocation write;   // the bytes (a disk that takes fewer is full: error 101)
    CodeLocation flush;   // to the disk
    CodeLocation close;
    CodeLocation replace;  // the new file put in the old one's place
    static constexpr WriteLocations All(CodeLocation where) { return {where, where, where, where, where}; }
};

struct WriteRules {
    // The permission bits of a new file, narrowed by the umask.
    mode_t newFileMode = 0666;
    // A file that replaces another takes its permission bits.
    bool keepPermissions = false;
    // An old file without any write permission bit is refused with error 5, even to the
    // superuser, whom the system would let replace it.
    bool refuseReadOnly = false;
};

// Writes bytes as the whole content of path, the one way every file is written:
// - a regular file, or a name not yet taken, is replaced at once: the bytes go to a new,
//   unnamed file (O_TMPFILE; where the file system has none, a file under a fresh name that
//   no one can predict, created exclusively), which is flushed to the disk and then given
//   path's name, so that path holds the old bytes or the new ones, never a part, and
//   nothing is left beside it when the write fails or the program is killed;
// - a symbolic link is written through: the file it leads to is replaced, the link stays;
// - anything else (a device, a FIFO, a terminal) is opened and written in place, and "-"
//   means standard output: such things cannot be replaced, and must not be;
// - but a path on whose way lies a symbolic link that belongs to neither the user running the
//   program nor the superuser is refused (access denied), whatever it leads to.
// A failure ends the program with the run-time error report at the failing step's location.
// (FAITHFUL.md, "The atomic SETUP save" and "Only regular files are replaced".)
void WriteWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, const WriteLocations& where,
                    const WriteRules& rules = {});

}  // namespace starchart
