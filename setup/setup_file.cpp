#include "setup/setup_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <optional>
#include <random>
#include <string>
#include <system_error>

#include "machine/code_locations.h"
#include "machine/program_end.h"
#include "setup/normalisers.h"

namespace starchart {

namespace {

constexpr char kCarriageReturn = '\x0D';
constexpr char kLineFeed = '\x0A';
constexpr char kEndOfData = '\x1A';  // Ctrl-Z

constexpr std::size_t kFieldCount = 8;
// The capacity of each field, in file order.
constexpr std::array<std::size_t, kFieldCount> kFieldCapacities = {
    decltype(SetupFields::latitudeText)::capacity, decltype(SetupFields::longitudeText)::capacity,
    decltype(SetupFields::dateText)::capacity,     decltype(SetupFields::timeText)::capacity,
    decltype(SetupFields::zoneText)::capacity,     decltype(SetupFields::azimuthText)::capacity,
    decltype(SetupFields::altitudeText)::capacity, decltype(SetupFields::zoomText)::capacity};

// Takes the bytes of a SETUP file piece by piece and keeps the first capacity characters of
// each of the eight lines. A line ends at a carriage return, and one line feed right after
// it belongs to that line end; a line feed anywhere else is an ordinary character. The data
// ends at a Ctrl-Z or at the end of the bytes; the lines not reached stay empty.
class SetupLineReader {
public:
    // False once no later byte can change the fields, so that the rest need not be read.
    bool take(std::string_view bytes) {
        for (const char c : bytes) {
            if (phase_ == Phase::Ended) break;
            if (c == kEndOfData) {
                phase_ = Phase::Ended;
                break;
            }
            if (phase_ == Phase::AfterLineEnd) {
                phase_ = Phase::Reading;
                if (c == kLineFeed) continue;
            }
            if (c == kCarriageReturn) {
                ++current_;
                phase_ = current_ == kFieldCount ? Phase::Ended : Phase::AfterLineEnd;
            } else if (phase_ == Phase::Reading) {
                lines_[current_] += c;
                if (lines_[current_].size() == kFieldCapacities[current_]) phase_ = Phase::Skipping;
            }
        }
        return phase_ != Phase::Ended;
    }

    SetupFields fields() const { return SetupFieldsFrom(lines_); }

private:
    enum class Phase { Reading, Skipping, AfterLineEnd, Ended };
    std::array<std::string, kFieldCount> lines_;
    std::size_t current_ = 0;
    Phase phase_ = Phase::Reading;
};

ssize_t ReadRetrying(int fd, char* buffer, std::size_t size) {
    ssize_t count;
    do {
        count = ::read(fd, buffer, size);
    } while (count < 0 && errno == EINTR);
    return count;
}

ssize_t WriteRetrying(int fd, const char* bytes, std::size_t size) {
    ssize_t count;
    do {
        count = ::write(fd, bytes, size);
    } while (count < 0 && errno == EINTR);
    return count;
}

std::filesystem::path DirectoryOf(const std::filesystem::path& file) {
    const std::filesystem::path directory = file.parent_path();
    return directory.empty() ? std::filesystem::path(".") : directory;
}

// A SETUP that is a symbolic link is saved into the file it names, and the link stays.
std::filesystem::path FileToReplace(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error)) return path;
    const std::filesystem::path target = std::filesystem::canonical(path, error);
    return error ? path : target;
}

std::string UniqueSuffix() {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string suffix(6, ' ');
    for (char& c : suffix) c = kLetters[pick(device)];
    return suffix;
}

// The new SETUP while it is being written, beside the old one. Unless it has replaced the
// old file, it is removed however the save ends, so a failed save leaves nothing behind.
class TemporarySetup {
public:
    // Created with 0644, which the umask narrows.
    explicit TemporarySetup(const std::filesystem::path& target) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            path_ = target;
            path_ += "." + UniqueSuffix();
            fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd_ >= 0 || errno != EEXIST) break;
        }
        if (fd_ < 0) StopWithFileError(errno, code_locations::kCreateSetup, path_);
    }
    TemporarySetup(const TemporarySetup&) = delete;
    TemporarySetup& operator=(const TemporarySetup&) = delete;

    ~TemporarySetup() {
        if (fd_ >= 0) ::close(fd_);
        if (!replaced_) ::unlink(path_.c_str());
    }

    // The new SETUP keeps the permissions of the old one.
    void copyPermissions(mode_t permissions) {
        if (::fchmod(fd_, permissions) != 0) {
            StopWithFileError(errno, code_locations::kCreateSetup, path_);
        }
    }

    void write(const std::string& bytes) {
        const ssize_t written = WriteRetrying(fd_, bytes.data(), bytes.size());
        if (written < 0) StopWithFileError(errno, code_locations::kWriteSetup, path_);
        // The disk took fewer bytes than it was given: it is full.
        if (static_cast<std::size_t>(written) != bytes.size()) {
            StopWithRunError(101, code_locations::kWriteSetup);
        }
        if (::fsync(fd_) != 0) StopWithFileError(errno, code_locations::kFlushSetup, path_);
        const int fd = fd_;
        fd_ = -1;  // closed even when close reports a failure
        if (::close(fd) != 0) {
            StopWithFileError(errno, code_locations::kCloseSetupAfterWriting, path_);
        }
    }

    void replace(const std::filesystem::path& target) {
        if (::rename(path_.c_str(), target.c_str()) != 0) {
            StopWithFileError(errno, code_locations::kReplaceSetup, target);
        }
        replaced_ = true;
    }

private:
    std::filesystem::path path_;
    int fd_ = -1;
    bool replaced_ = false;
};

// The permission bits of the old SETUP, none when there is no old one. An old SETUP that
// may not be written stops the save before anything is created: replacing it by a rename
// would succeed even when it is read-only, and the superuser passes every permission test,
// so its write bits count too.
std::optional<mode_t> CheckOldSetup(const std::filesystem::path& target) {
    struct stat old {};
    if (::stat(target.c_str(), &old) != 0) {
        if (errno == ENOENT) return std::nullopt;
        StopWithFileError(errno, code_locations::kCreateSetup, target);
    }
    // A directory (or any other thing that is not a plain file) where SETUP should be.
    if (!S_ISREG(old.st_mode)) StopWithRunError(5, code_locations::kCreateSetup);
    if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        StopWithRunError(5, code_locations::kCreateSetup);
    }
    if (::access(target.c_str(), W_OK) != 0) {
        StopWithFileError(errno, code_locations::kCreateSetup, target);
    }
    return old.st_mode & 0777;
}

// Makes the rename itself survive a crash. The new SETUP is complete and in place already,
// so a directory that cannot be synced costs only that, and is not reported.
void SyncDirectory(const std::filesystem::path& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

SetupFields ReadSetupFields(std::string_view bytes) {
    SetupLineReader reader;
    reader.take(bytes);
    return reader.fields();
}

std::string SetupFileBytes(const SetupFields& fields) {
    std::string bytes;
    for (const std::string_view text : FieldTexts(fields)) {
        bytes += text;
        bytes += kCarriageReturn;
        bytes += kLineFeed;
    }
    return bytes;
}

void LoadSetup(const std::filesystem::path& path, SetupFields& fields, ObserverValues& values) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) StopWithFileError(errno, code_locations::kOpenSetup, path);

    SetupLineReader reader;
    std::array<char, 512> buffer;
    for (;;) {
        const ssize_t count = ReadRetrying(fd, buffer.data(), buffer.size());
        if (count < 0) {
            const int error = errno;
            ::close(fd);
            StopWithFileError(error, code_locations::kReadSetup, path);
        }
        if (count == 0) break;
        if (!reader.take(std::string_view(buffer.data(), static_cast<std::size_t>(count)))) break;
    }
    if (::close(fd) != 0) StopWithFileError(errno, code_locations::kCloseSetupAfterReading, path);

    fields = reader.fields();
    NormaliseAllFields(fields, values);
}

void SaveSetup(const std::filesystem::path& path, const SetupFields& fields) {
    const std::filesystem::path target = FileToReplace(path);
    const std::optional<mode_t> oldPermissions = CheckOldSetup(target);
    TemporarySetup temporary(target);
    if (oldPermissions) temporary.copyPermissions(*oldPermissions);
    temporary.write(SetupFileBytes(fields));
    temporary.replace(target);
    SyncDirectory(DirectoryOf(target));
}

}  // namespace starchart
