/*
 * Reads a file piece by piece through one descriptor, held from construction until close or
 * destruction. readPieces loops over readPiece, which does the waiting, reading and retrying; a
 * failed step goes to StopWithFileError with its own location. After close the descriptor is -1,
 * so no read or rewind may follow.
 */
#include "files/file_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace starchart {

FileReader::FileReader(const std::filesystem::path& path, const ReadLocations& where, const HostFileCalls& calls,
                       std::function<void()> whileReading)
    : path_(path), where_(where), calls_(calls), whileReading_(std::move(whileReading)) {
    descriptor_ = calls_.openForReading(path_.c_str());
    if (descriptor_ < 0) StopWithFileError(errno, where_.open, path_);
    // A FIFO or a device can go on for ever, and send nothing; a regular file ends.
    struct stat status {};
    // A failed fstat counts as never ending, which costs a regular file only extra waits and
    // callbacks.
    mayNeverEnd_ = ::fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode);
}

FileReader::~FileReader() {
    if (descriptor_ >= 0) calls_.close(descriptor_);
}

void FileReader::takeInterruptions() const {
    if (whileReading_) whileReading_();
}

std::string_view FileReader::readPiece(std::span<char> piece) {
    for (;;) {
        // A FIFO may send nothing for ever: the program's keys are looked at meanwhile.
        if (mayNeverEnd_ && !WaitUntilReadable(descriptor_, kReadableWaitStep)) {
            takeInterruptions();
            continue;
        }
        // piece must not be empty: a read of 0 bytes would pass for the end of the file.
        const long count = calls_.read(descriptor_, piece.data(), piece.size());
        if (count >= 0) return {piece.data(), static_cast<std::size_t>(count)};
        if (errno != EINTR) StopWithFileError(errno, where_.read, path_);
        takeInterruptions();
    }
}

void FileReader::readPieces(std::span<char> piece, const std::function<bool(std::string_view)>& take) {
    for (;;) {
        const std::string_view bytes = readPiece(piece);
        if (bytes.empty() || !take(bytes)) return;
        if (mayNeverEnd_) takeInterruptions();
    }
}

void FileReader::rewind() {
    if (::lseek(descriptor_, 0, SEEK_SET) != 0) StopWithFileError(errno, where_.read, path_);
}

void FileReader::close() {
    // Set to -1 before the result is tested, so the destructor never closes the same number twice,
    // even after a failure.
    if (calls_.close(std::exchange(descriptor_, -1)) != 0) StopWithFileError(errno, where_.close, path_);
}

}  // namespace starchart
