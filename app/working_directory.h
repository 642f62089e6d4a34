#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace starchart {

// Where an installed program finds STARS.DAT and SETUP when it is started in a directory
// that holds neither, as a DOS user would have started it from its own directory: the
// packaged copies, and the user's data directory that they are copied to.
struct InstalledData {
    std::filesystem::path packaged;  // /usr/share/starchart
    std::filesystem::path user;      // $XDG_DATA_HOME/starchart
};

// The packaged data of the program at executable: the directory dataFromBinary, taken from
// the executable's own directory, when it holds STARS.DAT and SETUP. A program run where it
// was built has none there, so it keeps to the current directory as it always has.
std::optional<std::filesystem::path> FindPackagedData(const std::filesystem::path& executable,
                                                      const std::filesystem::path& dataFromBinary);

// $XDG_DATA_HOME/starchart, or $HOME/.local/share/starchart when XDG_DATA_HOME is unset,
// empty or not absolute (the XDG rule); nothing without an absolute home either.
std::optional<std::filesystem::path> UserDataDirectory(const char* xdgDataHome, const char* home);

// The directory the program works in. It is current whenever current holds STARS.DAT or
// SETUP (in any form: a broken one gives the error it always gave) and whenever the program
// is not installed. Otherwise it is the user's data directory, created when missing and
// given a copy of each packaged file it lacks; what was copied, and where, is said once on
// notices, prefixed with program. A user's directory that cannot be made is reported there
// too and the program keeps to current, where it reports the missing file as it always has.
// So is one that is not the running user's own: one that belongs to another user, one on
// whose way lies a directory or a symbolic link of another user than the running one or the
// superuser, or one whose STARS.DAT or SETUP is such a link.
// FAITHFUL.md, "The installed program's data directory".
std::filesystem::path ChooseWorkingDirectory(const std::filesystem::path& current,
                                             const std::optional<InstalledData>& installed, std::string_view program,
                                             std::ostream& notices);

// The same for this process: its executable, environment and current directory. When the
// choice is another directory, the process changes to it, so that every file the program
// reads or writes (SETUP, screenshots) is there, as if it had been started there.
std::filesystem::path EnterWorkingDirectory(const std::filesystem::path& dataFromBinary, std::string_view program,
                                            std::ostream& notices);

// For --help: which files the program uses and why, with the packaged directory of this
// program when it is installed.
std::string DescribeWorkingDirectory(const std::filesystem::path& dataFromBinary);

}  // namespace starchart
