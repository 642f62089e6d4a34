#include "files/file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <utility>

#include "files/link_owners.h"

namespace starchart {

namespace {

namespace fs = std::filesystem;

// As the system counts: a longer chain of links is a loop.
constexpr int kLongestLinkChain = 40;
constexpr int kNameAttempts = 100;

[[noreturn]] void Fail(int hostError, CodeLocation where, const fs::path& file) {
    StopWithFileError(hostError, where, file);
}

// 0 when every byte went; else the failure's errno, ENOSPC when the disk took nothing more.
int WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return errno;
        if (count == 0) return ENOSPC;
        done += static_cast<std::size_t>(count);
    }
    return 0;
}

// fsync, again when a signal cut it short (the closing signals interrupt, so that reads
// that never end can be stopped).
int FlushToDisk(int fd) {
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result;
}

// A fresh name beside target that no one can guess: target's name, a full stop and six
// letters or digits from the system's random source.
fs::path UnpredictableNameBeside(const fs::path& target) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::random_device device;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string suffix(".");
    for (int i = 0; i < 6; ++i) suffix += kLetters[pick(device)];
    fs::path name = target;
    name += suffix;
    return name;
}

fs::path DirectoryOf(const fs::path& file) {
    const fs::path directory = file.parent_path();
    return directory.empty() ? fs::path(".") : directory;
}

// Where the bytes of path go: the name at the end of its chain of symbolic links (a link
// that leads nowhere yet included), or nothing when a link leads into /proc, where it
// names a file a process holds open (/dev/stdout, /proc/self/fd/1), which is written in place.
std::optional<fs::path> FinalName(fs::path path, CodeLocation where) {
    for (int step = 0; step < kLongestLinkChain; ++step) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
        std::error_code error;
        const fs::path target = fs::read_symlink(path, error);
        if (error) Fail(error.value(), where, path);
        path = target.is_absolute() ? target : path.parent_path() / target;
        if (path.lexically_normal().string().starts_with("/proc/")) return std::nullopt;
    }
    Fail(ELOOP, where, path);
}

// A device, a FIFO, a terminal or standard output: opened and written as it is. Opening
// does not wait for a FIFO's reader: one that has none says so (ENXIO) at once.
void WriteInPlace(const fs::path& path, std::span<const std::uint8_t> bytes, const WriteLocations& where) {
    const bool standardOutput = path == "-";
    const int fd = standardOutput ? STDOUT_FILENO : ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) Fail(errno, where.create, path);
    if (!standardOutput) {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    if (const int error = WriteAll(fd, bytes); error != 0) {
        if (!standardOutput) ::close(fd);
        Fail(error, where.write, path);
    }
    if (!standardOutput && ::close(fd) != 0) Fail(errno, where.close, path);
}

struct LinkOutcome {
    int linkError = 0;
    int renameError = 0;
};

// linkat never replaces a name that exists, so nothing planted at name is touched; the
// rename then puts the file in target's place. Only system calls: a vfork child runs it.
void LinkThenRenameHere(const char* self, const char* name, const char* target, volatile LinkOutcome& outcome) {
    if (::linkat(AT_FDCWD, self, AT_FDCWD, name, AT_SYMLINK_FOLLOW) != 0) {
        outcome.linkError = errno;
    } else if (::rename(name, target) != 0) {
        outcome.renameError = errno;
    }
}

// Between the link and the rename the file has a name of its own, which a process killed
// there would leave behind; so a child that shares this process's memory makes both, and
// killing this process while it waits does not stop the child. Where no child can be made,
// this process makes them itself.
LinkOutcome LinkThenRename(const std::string& self, const fs::path& name, const fs::path& target) {
    volatile LinkOutcome outcome;  // the child writes it: it runs in this memory
    const pid_t child = ::vfork();
    if (child == 0) {
        LinkThenRenameHere(self.c_str(), name.c_str(), target.c_str(), outcome);
        ::_exit(0);
    }
    if (child < 0) {
        LinkThenRenameHere(self.c_str(), name.c_str(), target.c_str(), outcome);
    } else {
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    return {outcome.linkError, outcome.renameError};
}

// The new file while it is written: unnamed, or under its unpredictable name. Unless it has
// replaced the old file, it is gone however the write ends.
class NewFile {
public:
    NewFile() = default;
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!name_.empty()) ::unlink(name_.c_str());
    }

    // An unnamed file in directory; false when its file system cannot make one.
    bool createUnnamed(const fs::path& directory, const fs::path& target, mode_t mode, CodeLocation where) {
        fd_ = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (fd_ >= 0) return true;
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return false;
        Fail(errno, where, target);
    }

    void createNamed(const fs::path& target, mode_t mode, CodeLocation where) {
        for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
            const fs::path name = UnpredictableNameBeside(target);
            // O_NOFOLLOW: a link planted at the name is never followed.
            fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            if (fd_ >= 0) {
                name_ = name;
                return;
            }
            if (errno != EEXIST) Fail(errno, where, target);
        }
        Fail(EEXIST, where, target);
    }

    // Gives the unnamed file a fresh name beside target, through its entry in /proc, and
    // renames it over target; false when it cannot be named here (no /proc), and the file
    // must be made again, named.
    bool linkOver(const fs::path& target, const WriteLocations& where) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
            const fs::path name = UnpredictableNameBeside(target);
            const LinkOutcome outcome = LinkThenRename(self, name, target);
            if (outcome.linkError == 0) {
                if (outcome.renameError == 0) return true;
                name_ = name;  // removed again as the write fails
                Fail(outcome.renameError, where.replace, target);
            }
            if (outcome.linkError == ENOENT || outcome.linkError == EXDEV || outcome.linkError == EPERM) return false;
            if (outcome.linkError != EEXIST) Fail(outcome.linkError, where.replace, target);
        }
        Fail(EEXIST, where.replace, target);
    }

    int fd() const { return fd_; }
    bool named() const { return !name_.empty(); }

    void close(CodeLocation where, const fs::path& target) {
        const int fd = std::exchange(fd_, -1);  // closed even when close reports a failure
        if (::close(fd) != 0) Fail(errno, where, target);
    }

    void replace(const fs::path& target, CodeLocation where) {
        if (::rename(name_.c_str(), target.c_str()) != 0) Fail(errno, where, target);
        name_.clear();
    }

private:
    int fd_ = -1;
    fs::path name_;
};

// Makes the rename itself survive a crash. The new file is complete and in place already,
// so a directory that cannot be synced costs only that, and is not reported.
void SyncDirectory(const fs::path& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The permission bits of the file target replaces, none when there is none; stops the write
// before anything is made when the rules refuse that file.
std::optional<mode_t> OldPermissions(const fs::path& target, const WriteLocations& where, const WriteRules& rules) {
    struct stat old {};
    if (::stat(target.c_str(), &old) != 0) {
        if (errno == ENOENT) return std::nullopt;
        Fail(errno, where.create, target);
    }
    if (rules.refuseReadOnly) {
        if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) StopWithRunError(5, where.create);
        if (::access(target.c_str(), W_OK) != 0) Fail(errno, where.create, target);
    }
    return old.st_mode & 07777;
}

void ReplaceFile(const fs::path& target, std::span<const std::uint8_t> bytes, const WriteLocations& where,
                 const WriteRules& rules) {
    const std::optional<mode_t> old = OldPermissions(target, where, rules);
    const fs::path directory = DirectoryOf(target);
    for (bool unnamed : {true, false}) {
        NewFile file;
        if (unnamed) {
            if (!file.createUnnamed(directory, target, rules.newFileMode, where.create)) continue;
        } else {
            file.createNamed(target, rules.newFileMode, where.create);
        }
        if (rules.keepPermissions && old && ::fchmod(file.fd(), *old) != 0) Fail(errno, where.create, target);
        if (const int error = WriteAll(file.fd(), bytes); error != 0) Fail(error, where.write, target);
        if (FlushToDisk(file.fd()) != 0) Fail(errno, where.flush, target);
        if (file.named()) {
            file.close(where.close, target);
            file.replace(target, where.replace);
        } else {
            if (!file.linkOver(target, where)) continue;
            file.close(where.close, target);
        }
        SyncDirectory(directory);
        return;
    }
}

}  // namespace

void WriteWholeFile(const fs::path& path, std::span<const std::uint8_t> bytes, const WriteLocations& where,
                    const WriteRules& rules) {
    if (path == "-") return WriteInPlace(path, bytes, where);
    // A symbolic link that another user owns is never written through, not even by the
    // superuser: it may lead anywhere that user cannot write. Refused as DOS refused a file
    // it might not write.
    if (!ForeignStepOnTheWay(path, ::geteuid()).empty()) Fail(EACCES, where.create, path);
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
        if (!S_ISREG(status.st_mode)) return WriteInPlace(path, bytes, where);
    } else if (errno != ENOENT) {
        Fail(errno, where.create, path);
    }
    const std::optional<fs::path> target = FinalName(path, where.create);
    if (!target) return WriteInPlace(path, bytes, where);
    ReplaceFile(*target, bytes, where, rules);
}

}  // namespace starchart
