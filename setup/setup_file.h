#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "setup/setup_fields.h"

namespace starchart {

// The eight fields read from the bytes of a SETUP file, not yet normalised.
SetupFields ReadSetupFields(std::string_view bytes);

// The bytes SaveSetup writes: each field as held, then CR LF.
std::string SetupFileBytes(const SetupFields& fields);

// Reads the file at path into fields and normalises all eight. A failed open or read ends
// the program with the run-time error report. A file that may never end (anything but a
// regular file) calls whileReading after every piece and while it sends nothing, and any
// file after a read a signal interrupted, so that the program can be stopped meanwhile.
void LoadSetup(const std::filesystem::path& path, SetupFields& fields, ObserverValues& values,
               const std::function<void()>& whileReading = {});

// Writes the fields to path. Never leaves a half-written file: the bytes go to a temporary
// file beside it, flushed to disk, which then replaces it. A failure ends the program with
// the run-time error report and leaves the old file as it was.
void SaveSetup(const std::filesystem::path& path, const SetupFields& fields);

}  // namespace starchart
