#include "app/working_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "files/file_writer.h"
#include "files/link_owners.h"
#include "machine/program_end.h"

namespace starchart {

namespace {

namespace fs = std::filesystem;

// The order matters for the notices: files are copied, and named as copied, in this order.
constexpr std::array<const char*, 2> kProgramFiles = {"STARS.DAT", "SETUP"};

// Any entry counts, a broken link or a directory too: the program then meets it as it
// always has.
bool Holds(const fs::path& directory, const char* name) {
    // The overload with an error code does not throw, and symlink_status looks at the link itself,
    // which is why a link to nothing still counts.
    std::error_code error;
    return fs::exists(fs::symlink_status(directory / name, error));
}

bool HoldsRegularFile(const fs::path& directory, const char* name) {
    std::error_code error;
    // Unlike Holds, this follows links: a link to a regular file passes, while a broken link, a
    // directory or a failed query gives false.
    return fs::is_regular_file(directory / name, error);
}

// Copies source to target with the one file writer, so that a copy cut short (a full disk)
// never leaves half a catalogue to be read later. Says what failed, or nothing.
std::string CopyWhole(const fs::path& source, const fs::path& target) {
    std::error_code error;
    if (!fs::is_regular_file(source, error)) return "it is missing or no regular file";
    // The size is taken before reading and compared with the bytes that arrived, so a read that
    // stops early, say 900 of 1000 bytes, is refused before anything is written to target.
    const auto size = fs::file_size(source, error);
    std::ifstream in(source, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (error || !in.is_open() || bytes.size() != size) return "it cannot be read whole";
    try {
        // The notice gives the error's number; where it would be reported does not matter.
        WriteWholeFile(target, bytes, WriteLocations::All(CodeLocation{}));
    } catch (const ProgramEnd& end) {
        // The writer reports failure by throwing ProgramEnd. Caught here, it becomes text for a
        // notice instead of ending the program.
        return "run-time error " + std::to_string(end.exitCode());
    }
    return {};
}

// Why the data directory, made or found, is not the running user's own: it belongs to
// another, or one of the program's files in it is a link that another user owns. Empty when
// it is the user's.
std::string ForeignFileIn(const fs::path& directory, uid_t running) {
    struct stat status {};
    if (::stat(directory.c_str(), &status) == 0 && status.st_uid != running) {
        return "it belongs to user " + std::to_string(status.st_uid) + ", not to user " + std::to_string(running) +
               ", who runs the program";
    }
    for (const char* name : kProgramFiles) {
        if (std::string foreign = ForeignStepOnTheWay(directory / name, running); !foreign.empty()) return foreign;
    }
    return {};
}

}  // namespace

std::optional<fs::path> FindPackagedData(const fs::path& executable, const fs::path& dataFromBinary) {
    // With the executable /usr/bin/starchart and ../share/starchart as dataFromBinary, the joined
    // path /usr/bin/../share/starchart is normalised to /usr/share/starchart. This works on the
    // text of the path alone, without following links.
    const fs::path packaged = (executable.parent_path() / dataFromBinary).lexically_normal();
    for (const char* name : kProgramFiles) {
        // Both files must be there; a directory with just one of them does not count as packaged
        // data.
        if (!HoldsRegularFile(packaged, name)) return std::nullopt;
    }
    return packaged;
}

std::optional<fs::path> UserDataDirectory(const char* xdgDataHome, const char* home) {
    if (xdgDataHome != nullptr && fs::path(xdgDataHome).is_absolute()) {
        return fs::path(xdgDataHome) / "starchart";
    }
    // A relative home would put the directory under whatever directory the program is
    // started in, a different one each time.
    if (home != nullptr && fs::path(home).is_absolute()) return fs::path(home) / ".local" / "share" / "starchart";
    return std::nullopt;
}

fs::path ChooseWorkingDirectory(const fs::path& current, const std::optional<InstalledData>& installed,
                                std::string_view program, std::ostream& notices) {
    if (!installed) return current;
    for (const char* name : kProgramFiles) {
        if (Holds(current, name)) return current;
    }
    const fs::path& user = installed->user;
    const uid_t running = ::geteuid();
    // Looked at before anything is made: the superuser with another user's HOME must make
    // nothing in that user's directories, nor go where that user's links lead.
    if (const std::string foreign = ForeignStepOnTheWay(user, running, {.directoriesToo = true}); !foreign.empty()) {
        notices << program << ": does not use " << user.string() << " for STARS.DAT and SETUP: " << foreign << '\n';
        return current;
    }
    std::error_code error;
    fs::create_directories(user, error);
    if (!error && !fs::is_directory(user, error)) error = std::make_error_code(std::errc::not_a_directory);
    if (error) {
        notices << program << ": cannot make " << user.string() << " for STARS.DAT and SETUP: " << error.message()
                << '\n';
        return current;
    }
    if (const std::string foreign = ForeignFileIn(user, running); !foreign.empty()) {
        notices << program << ": does not use " << user.string() << " for STARS.DAT and SETUP: " << foreign << '\n';
        return current;
    }
    std::string copied;
    for (const char* name : kProgramFiles) {
        if (Holds(user, name)) continue;
        const std::string failure = CopyWhole(installed->packaged / name, user / name);
        if (!failure.empty()) {
            notices << program << ": cannot copy " << (installed->packaged / name).string() << " to " << user.string()
                    << ": " << failure << '\n';
            return current;
        }
        copied += copied.empty() ? name : std::string(" and ") + name;
    }
    if (!copied.empty()) {
        notices << program << ": no STARS.DAT or SETUP here, so the program works in " << user.string()
                << ", where it copied " << copied << " from " << installed->packaged.string() << '\n';
    }
    return user;
}

fs::path EnterWorkingDirectory(const fs::path& dataFromBinary, std::string_view program, std::ostream& notices) {
    // The current directory by the name that always works: its absolute path may be too
    // long for the system, or gone with the directory removed, and the files are opened by
    // their plain names all the same.
    const fs::path current = ".";
    std::error_code error;
    // On Linux this link names the running executable, however it was started. Where it cannot be
    // read, installed stays empty and the program is treated as not installed.
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    std::optional<InstalledData> installed;
    if (!error) {
        const auto packaged = FindPackagedData(executable, dataFromBinary);
        // getenv gives null for an unset variable, which UserDataDirectory accepts for both
        // arguments.
        const auto user = UserDataDirectory(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
        if (packaged && user) installed = InstalledData{*packaged, *user};
    }
    const fs::path chosen = ChooseWorkingDirectory(current, installed, program, notices);
    // Paths compare by their text, so this recognises the "." handed in above, not another name
    // for the same directory.
    if (chosen == current) return current;
    if (::chdir(chosen.c_str()) != 0) {
        notices << program << ": cannot change to " << chosen.string() << ": "
                << std::error_code(errno, std::generic_category()).message() << '\n';
        // A failed chdir leaves the process where it was, so "." is still the right answer.
        return current;
    }
    return chosen;
}

std::string DescribeWorkingDirectory(const fs::path& dataFromBinary) {
    const std::string files =
        "It reads STARS.DAT and SETUP, the star catalogue and the observer setup (SETUP is\n"
        "written only by \"save setup\"), from the current directory";
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    // After an error the executable path is empty and would lead to a lookup relative to the
    // current directory, so the search is skipped.
    const auto packaged = error ? std::nullopt : FindPackagedData(executable, dataFromBinary);
    if (!packaged) {
        return files + ".\nThis program is not installed, so the current directory is always the one.\n";
    }
    return files +
           " when it holds either file.\n"
           "Where it holds neither, this installed program works in $XDG_DATA_HOME/starchart\n"
           "(~/.local/share/starchart when XDG_DATA_HOME is unset) and first copies there the\n"
           "files it lacks from " +
           packaged->string() + ", so that \"save setup\" keeps the setup.\n";
}

}  // namespace starchart
