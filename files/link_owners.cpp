#include "files/link_owners.h"

#include <sys/stat.h>

#include <system_error>
#include <vector>

namespace starchart {

namespace {

namespace fs = std::filesystem;

// As the system counts: a longer chain of links is a loop, which the system reports itself.
constexpr int kLongestLinkChain = 40;

bool Trusted(uid_t owner, uid_t user) { return owner == user || owner == 0; }

// The names still to walk, the next one last.
void PushNames(std::vector<fs::path>& pending, const fs::path& path) {
    std::vector<fs::path> names;
    for (const fs::path& name : path.relative_path()) names.push_back(name);
    pending.insert(pending.end(), names.rbegin(), names.rend());
}

fs::path Up(const fs::path& resolved) {
    if (resolved == "/") return resolved;
    // Every name in resolved is a directory and no link, so its parent is the one above,
    // except where resolved already climbs above the current directory.
    if (resolved == "." || resolved.filename() == "..") return resolved / "..";
    return resolved.parent_path();
}

}  // namespace

std::string ForeignStepOnTheWay(const fs::path& path, uid_t user, WayRules rules) {
    std::vector<fs::path> pending;
    PushNames(pending, path);
    fs::path resolved = path.is_absolute() ? fs::path("/") : fs::path(".");
    int links = 0;
    while (!pending.empty()) {
        const fs::path name = pending.back();
        pending.pop_back();
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            resolved = Up(resolved);
            continue;
        }
        const fs::path here = resolved / name;
        struct stat status {};
        if (::lstat(here.c_str(), &status) != 0) return {};
        if (S_ISLNK(status.st_mode)) {
            if (!Trusted(status.st_uid, user)) {
                return here.string() + " is a symbolic link that user " + std::to_string(status.st_uid) + " owns";
            }
            std::error_code error;
            const fs::path target = fs::read_symlink(here, error);
            if (error || ++links > kLongestLinkChain) return {};
            if (target.is_absolute()) resolved = "/";
            PushNames(pending, target);
            continue;
        }
        if (rules.directoriesToo && S_ISDIR(status.st_mode) && !Trusted(status.st_uid, user)) {
            return here.string() + " belongs to user " + std::to_string(status.st_uid);
        }
        resolved = here;
    }
    return {};
}

}  // namespace starchart
