#pragma once

// Real file systems that fail: a small tmpfs that fills up or turns read-only, and an ext2
// disk whose end is gone. Both need the superuser; a test that cannot have them skips.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/app/program_run.h"
#include "tests/support/headless_backend.h"

namespace starchart::testing {

inline bool IsSuperuser() { return ::geteuid() == 0; }

// The standard output of a shell command, and whether it succeeded.
struct CommandResult {
    bool succeeded = false;
    std::string output;
};

inline CommandResult RunCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) result.output += buffer;
    result.succeeded = ::pclose(pipe) == 0;
    return result;
}

inline bool HaveCommand(const std::string& name) { return RunCommand("command -v " + name).succeeded; }

inline std::set<std::string> EntriesOf(const std::filesystem::path& directory) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) names.insert(entry.path().filename());
    return names;
}

// A tmpfs of a few pages mounted on a fresh directory, unmounted again at the end.
class SmallTmpfs {
public:
    SmallTmpfs(std::filesystem::path mountPoint, const std::string& size) : mountPoint_(std::move(mountPoint)) {
        std::filesystem::create_directories(mountPoint_);
        const std::string options = "size=" + size + ",mode=0755";
        if (::mount("tmpfs", mountPoint_.c_str(), "tmpfs", 0, options.c_str()) == 0) {
            mounted_ = true;
        } else {
            error_ = std::strerror(errno);
        }
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;
    ~SmallTmpfs() {
        if (mounted_ && ::umount2(mountPoint_.c_str(), 0) != 0) ::umount2(mountPoint_.c_str(), MNT_DETACH);
    }

    bool mounted() const { return mounted_; }
    const std::string& error() const { return error_; }
    const std::filesystem::path& path() const { return mountPoint_; }

    // Writes a filler file until the file system takes no more; returns the bytes it took.
    std::size_t fill() const {
        std::FILE* filler = std::fopen((mountPoint_ / "filler").c_str(), "wb");
        if (filler == nullptr) return 0;
        std::setvbuf(filler, nullptr, _IONBF, 0);
        const std::vector<char> block(1024, 'x');
        std::size_t taken = 0;
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) taken += block.size();
        std::clearerr(filler);
        // The last block may have gone in partly; what is left is less than one byte's room.
        while (std::fwrite(block.data(), 1, 1, filler) == 1) ++taken;
        std::fclose(filler);
        return taken;
    }

    bool remountReadOnly() const {
        return ::mount("tmpfs", mountPoint_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    std::filesystem::path mountPoint_;
    bool mounted_ = false;
    std::string error_;
};

// An ext2 disk image on a loop device, mounted read-only, whose files are written before it
// is mounted. cutBehind() then takes away the end of the device from a byte of a file on:
// reading that part fails in the kernel with an I/O error, as a disk with bad sectors does.
class LoopDisk {
public:
    LoopDisk(const std::filesystem::path& directory, const std::vector<std::pair<std::string, std::string>>& files)
        : image_(directory / "disk.img"), mountPoint_(directory / "disk") {
        for (const char* tool : {"mkfs.ext2", "debugfs", "losetup"}) {
            if (!HaveCommand(tool)) {
                error_ = std::string(tool) + " is not installed";
                return;
            }
        }
        std::filesystem::create_directories(mountPoint_);
        std::ofstream(image_, std::ios::binary).close();
        std::filesystem::resize_file(image_, kImageBytes);
        if (!RunCommand("mkfs.ext2 -q -F -b 1024 " + image_.string()).succeeded) {
            error_ = "mkfs.ext2 failed";
            return;
        }
        for (const auto& [name, bytes] : files) {
            const std::filesystem::path source = directory / ("source-" + name);
            std::ofstream(source, std::ios::binary) << bytes;
            if (!RunCommand("debugfs -w -R 'write " + source.string() + " " + name + "' " + image_.string())
                     .succeeded) {
                error_ = "debugfs could not write " + name;
                return;
            }
            std::filesystem::remove(source);
        }
        const CommandResult loop = RunCommand("losetup -f --show " + image_.string());
        if (!loop.succeeded || loop.output.empty()) {
            error_ = "no loop device";
            return;
        }
        device_ = loop.output.substr(0, loop.output.find('\n'));
        if (::mount(device_.c_str(), mountPoint_.c_str(), "ext2", MS_RDONLY, nullptr) != 0) {
            error_ = std::string("mount: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    LoopDisk(const LoopDisk&) = delete;
    LoopDisk& operator=(const LoopDisk&) = delete;
    ~LoopDisk() {
        if (mounted_ && ::umount2(mountPoint_.c_str(), 0) != 0) ::umount2(mountPoint_.c_str(), MNT_DETACH);
        if (!device_.empty()) RunCommand("losetup -d " + device_);
    }

    bool ready() const { return mounted_; }
    const std::string& error() const { return error_; }
    const std::filesystem::path& path() const { return mountPoint_; }

    // Ends the device at the block that holds byte `offset` of the file; true when the file
    // has data both before and behind that point.
    bool cutBehind(const std::string& name, std::size_t offset) {
        const CommandResult listed = RunCommand("debugfs -R 'blocks " + name + "' " + image_.string());
        std::vector<unsigned long> blocks;
        for (std::size_t at = 0; at < listed.output.size();) {
            char* end = nullptr;
            const unsigned long block = std::strtoul(listed.output.c_str() + at, &end, 10);
            if (end == listed.output.c_str() + at) {
                ++at;
                continue;
            }
            blocks.push_back(block);
            at = static_cast<std::size_t>(end - listed.output.c_str());
        }
        const std::size_t index = offset / kBlockBytes;
        if (index >= blocks.size()) return false;
        const unsigned long cut = blocks[index];
        for (std::size_t k = 0; k < index; ++k) {
            if (blocks[k] >= cut) return false;  // the file must read well up to the cut
        }
        std::filesystem::resize_file(image_, cut * kBlockBytes);
        return RunCommand("losetup -c " + device_).succeeded;
    }

private:
    static constexpr std::uintmax_t kImageBytes = 4 * 1024 * 1024;
    static constexpr std::size_t kBlockBytes = 1024;
    std::filesystem::path image_;
    std::filesystem::path mountPoint_;
    std::string device_;
    bool mounted_ = false;
    std::string error_;
};

// A headless run that does something to the files once, at the first wait with the menu on
// the screen, as another program might while the user is in the menu.
class MenuActionBackend : public HeadlessBackend {
public:
    MenuActionBackend(Script script, std::function<void()> action)
        : HeadlessBackend(std::move(script)), action_(std::move(action)) {}

    std::optional<InputEvent> waitForInput(std::chrono::milliseconds timeout) override {
        if (action_ && screen().mode == VideoMode::Text && TextAt(screen(), 39, 2, 4) == "MENU") {
            std::exchange(action_, nullptr)();
        }
        return HeadlessBackend::waitForInput(timeout);
    }

    bool acted() const { return !action_; }

private:
    std::function<void()> action_;
};

// Runs the program in directory, which need not be a WorkDirectory.
inline Outcome RunAt(const std::filesystem::path& directory, HeadlessBackend& backend) {
    ::testing::internal::CaptureStderr();
    Outcome outcome;
    outcome.exitCode = RunProgram(backend, directory);
    outcome.standardError = ::testing::internal::GetCapturedStderr();
    return outcome;
}

inline void CopyFixtures(const std::filesystem::path& directory) {
    for (const char* name : {"STARS.DAT", "SETUP"}) std::filesystem::copy_file(AppFixture(name), directory / name);
}

// From the highlight on latitude: the menu rows the arrow keys pass to reach an item.
inline Script& DownTo(Script& script, int item) {
    for (int row = 1; row < item; ++row) script.down();
    return script;
}

}  // namespace starchart::testing
