#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <string_view>

#include "files/system_file_calls.h"
#include "machine/code_locations.h"
#include "machine/file_access.h"
#include "machine/program_end.h"

namespace starchart {

// A file opened for reading, the one way the program's files are read. A failed open, read
// or close ends the program with the run-time error report at the step's location; on any
// way out of a failure the file is closed. A file that may never end (anything but a
// regular file: a FIFO, a device) calls whileReading after every piece and while it sends
// nothing, and any file after a read a signal interrupted, so that the program can be
// stopped meanwhile.
class FileReader {
public:
    FileReader(const std::filesystem::path& path, const ReadLocations& where,
               const HostFileCalls& calls = SystemFileCalls(), std::function<void()> whileReading = {});
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;
    ~FileReader();

    bool mayNeverEnd() const { return mayNeverEnd_; }

    // Reads the file on into piece and hands each piece read to take, until the end of the
    // file or until take returns false.
    void readPieces(std::span<char> piece, const std::function<bool(std::string_view)>& take);
    // Reads the file on into piece: the bytes read, none at the end of the file.
    std::string_view readPiece(std::span<char> piece);
    // Back to the start of a regular file, for a second pass over it.
    void rewind();
    // Closes the file; a failing close is reported.
    void close();

private:
    void takeInterruptions() const;

    std::filesystem::path path_;
    ReadLocations where_;
    const HostFileCalls& calls_;
    std::function<void()> whileReading_;
    int descriptor_;
    bool mayNeverEnd_;
};

}  // namespace starchart
