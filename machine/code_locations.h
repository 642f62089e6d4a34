#pragma once

#include "machine/program_end.h"

// The fixed location of every check that can end the program with a run-time error.
// Each failing check has its own, so a report tells which operation failed.
namespace starchart {

// Where each step of reading a file is reported when it fails.
struct ReadLocations {
    CodeLocation open;
    CodeLocation read;
    CodeLocation close;
};

}  // namespace starchart

namespace starchart::code_locations {

// Memory ran out, wherever the program was.
inline constexpr CodeLocation kHeapOverflow{0x0001, 0x0000};

// Reading STARS.DAT.
inline constexpr CodeLocation kOpenStarCatalogue{0x0002, 0x001A};
inline constexpr CodeLocation kReadStarCatalogue{0x0002, 0x0054};
inline constexpr CodeLocation kCloseStarCatalogue{0x0002, 0x0090};
inline constexpr ReadLocations kStarCatalogueReads{kOpenStarCatalogue, kReadStarCatalogue, kCloseStarCatalogue};

// Reading SETUP.
inline constexpr CodeLocation kOpenSetup{0x0003, 0x0012};
inline constexpr CodeLocation kReadSetup{0x0003, 0x0040};
inline constexpr CodeLocation kCloseSetupAfterReading{0x0003, 0x0071};
inline constexpr ReadLocations kSetupReads{kOpenSetup, kReadSetup, kCloseSetupAfterReading};

// Writing SETUP: a temporary file beside it, flushed, then renamed over it.
inline constexpr CodeLocation kCreateSetup{0x0003, 0x00A4};
inline constexpr CodeLocation kWriteSetup{0x0003, 0x00C8};
inline constexpr CodeLocation kFlushSetup{0x0003, 0x00E6};
inline constexpr CodeLocation kCloseSetupAfterWriting{0x0003, 0x00F9};
inline constexpr CodeLocation kReplaceSetup{0x0003, 0x0104};

// Files the user asks for: chart pictures and screenshots.
inline constexpr CodeLocation kWritePicture{0x0009, 0x0020};
inline constexpr CodeLocation kWritePlottedTable{0x0009, 0x0048};

}  // namespace starchart::code_locations
