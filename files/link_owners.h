#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace starchart {

// Whom a name's way through the file system belongs to. A program run by one user (often the
// superuser, with another user's HOME as sudo -E leaves it) must not be led by symbolic links
// that a second user planted into places only the first may write; and a directory that a
// second user owns can be changed under the program between a check and a write.
struct WayRules {
    // Every directory met on the way must belong to the user or to the superuser, too.
    bool directoriesToo = false;
};

// Why the user should not go along path: the first symbolic link on the way (path's own last
// name included, and each link a link leads to) that belongs to neither the user nor the
// superuser, or with directoriesToo the first such directory. Empty when nothing stands in the
// way. A name that does not exist, or cannot be looked at, ends the walk: what the program does
// with it next reports that as it always has.
std::string ForeignStepOnTheWay(const std::filesystem::path& path, uid_t user, WayRules rules = {});

}  // namespace starchart
