// Whose links and directories lie on a name's way, on real links and directories whose owners
// are real other users (so the superuser runs these, as CI does; others skip).

#include "files/link_owners.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/scratch_directory.h"

namespace starchart {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDirectory;

constexpr uid_t kNobody = 65534;
constexpr uid_t kSomeoneElse = 65533;

// scratch/dir (owned by kNobody) holding file; links owned by each of three users.
class LinkOwnersTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give links to other users";
        fs::create_directory(scratch / "dir");
        scratch.write("dir/file", "x");
        ASSERT_EQ(::chown((scratch / "dir").c_str(), kNobody, kNobody), 0);
        Link("dir/file", "root-link", 0);
        Link("dir/file", "nobody-link", kNobody);
        Link("dir/file", "other-link", kSomeoneElse);
        Link("dir", "other-dir-link", kSomeoneElse);
        Link("root-link", "nobody-to-root", kNobody);
        Link("nobody-link", "root-to-nobody", 0);
        Link("../" + scratch.path().filename().string() + "/other-link", "climbing", 0);
        Link("loop-b", "loop-a", 0);
        Link("loop-a", "loop-b", 0);
    }

    void Link(const fs::path& target, const fs::path& name, uid_t owner) {
        fs::create_symlink(target, scratch / name);
        ASSERT_EQ(::lchown((scratch / name).c_str(), owner, owner), 0);
    }

    ScratchDirectory scratch;
};

TEST_F(LinkOwnersTest, NamesTheFirstLinkOrDirectoryOfAnotherUser) {
    const fs::path s = scratch.path();
    const struct {
        fs::path path;
        uid_t user;
        bool directoriesToo;
        std::string expected;  // empty: nothing stands in the way
    } cases[] = {
        {s / "dir/file", 0, false, ""},
        {s / "dir/file", 0, true, (s / "dir").string() + " belongs to user 65534"},
        {s / "dir/file", kNobody, true, ""},
        {s / "root-link", 0, false, ""},
        {s / "root-link", kNobody, false, ""},
        {s / "nobody-link", 0, false, (s / "nobody-link").string() + " is a symbolic link that user 65534 owns"},
        {s / "nobody-link", kNobody, false, ""},
        {s / "other-link", kNobody, false, (s / "other-link").string() + " is a symbolic link that user 65533 owns"},
        // A link on the way to a name, not only the name itself; and every link in a chain.
        {s / "other-dir-link/file", 0, false,
         (s / "other-dir-link").string() + " is a symbolic link that user 65533 owns"},
        {s / "nobody-to-root", 0, false, (s / "nobody-to-root").string() + " is a symbolic link that user 65534 owns"},
        {s / "root-to-nobody", 0, false, (s / "nobody-link").string() + " is a symbolic link that user 65534 owns"},
        {s / "climbing", 0, false, (s / "other-link").string() + " is a symbolic link that user 65533 owns"},
        {s / "dir/../nobody-link", 0, false, (s / "nobody-link").string() + " is a symbolic link that user 65534 owns"},
        // What does not exist, or loops, is left to the system call that follows to report.
        {s / "missing/nobody-link", 0, false, ""},
        {s / "loop-a", 0, false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ForeignStepOnTheWay(c.path, c.user, {.directoriesToo = c.directoriesToo}), c.expected)
            << c.path << " for user " << c.user;
    }
}

TEST_F(LinkOwnersTest, ARelativeNameIsWalkedFromTheCurrentDirectory) {
    const fs::path before = fs::current_path();
    fs::current_path(scratch / "dir");
    EXPECT_EQ(ForeignStepOnTheWay("file", 0), "");
    EXPECT_EQ(ForeignStepOnTheWay("../nobody-link", 0), "./../nobody-link is a symbolic link that user 65534 owns");
    EXPECT_EQ(ForeignStepOnTheWay("../root-link", 0), "");
    fs::current_path(before);
}

}  // namespace
}  // namespace starchart
