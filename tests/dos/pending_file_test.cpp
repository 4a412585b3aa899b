/*
 * Checks that a file written through dos::PendingFile reaches its target whole or not at all, by
 * looking at the folder's names and contents after each outcome. A test opens a pending file for a
 * target, writes to its descriptor with os::write_all, then commits it with a mode or lets it go
 * out of scope. Two globals of the code under test steer the runs, one allowing unnamed files and
 * one standing for the sync. The fixture puts both back after each test, so a changed value does
 * not reach the next.
 */
#include "dos/pending_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "os/descriptors.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Sorted, because a folder is listed in no fixed order. Hidden names are included, which is how a
// leftover part would show.
std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A file that cannot be opened reads as empty text, so whether a file exists is to be checked with
// names_in.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

bool is_pending(const std::string& name) { return name.rfind(".qx-copy-", 0) == 0; }

// Each test runs both ways: unnamed files, and the named way of file systems
// without them.
class PendingFileTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { dos::unnamed_files_allowed = GetParam(); }
    void TearDown() override {
        dos::unnamed_files_allowed = true;
        dos::sync_written_file = fsync;
    }

    qxtest::TempDir dir{"qx-pending-"};
    // Built from dir, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    fs::path target = dir.path() / "GAME.EXE";
};

INSTANTIATE_TEST_SUITE_P(Ways, PendingFileTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Unnamed" : "Named"; });

TEST_P(PendingFileTest, TheTargetChangesOnlyAtCommitAndThenWhole) {
    write_file(target, "old");
    {
        dos::PendingFile out;
        ASSERT_EQ(out.open(target), 0);
        ASSERT_EQ(os::write_all(out.fd(), "new game", 8), 0);
        EXPECT_EQ(read_file(target), "old");
        // Unnamed, the folder shows one name and none pending; named, it shows two, one of them
        // pending.
        const auto names = names_in(dir.path());
        // Named, the file being written shows only under a hidden name.
        EXPECT_EQ(names.size(), GetParam() ? 1u : 2u);
        EXPECT_TRUE(std::count_if(names.begin(), names.end(), is_pending) == (GetParam() ? 0 : 1));

        // A umask of 077 would cut 0754 down to 0700 if the mode were only given when creating the
        // file. The umask belongs to the whole process, so it is put back right after the commit.
        const mode_t old_mask = umask(077);
        EXPECT_EQ(out.commit(0754), 0);
        umask(old_mask);
    }
    EXPECT_EQ(read_file(target), "new game");
    EXPECT_EQ(fs::status(target).permissions(), static_cast<fs::perms>(0754)) << "the mode given, whatever the umask";
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"GAME.EXE"});
}

TEST_P(PendingFileTest, PlacedWhereNoTargetWasBefore) {
    dos::PendingFile out;
    ASSERT_EQ(out.open(target), 0);
    ASSERT_EQ(os::write_all(out.fd(), "x", 1), 0);
    ASSERT_EQ(out.commit(0644), 0);
    EXPECT_EQ(read_file(target), "x");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"GAME.EXE"});
}

// The bytes are durable before the file takes a name: where the sync fails,
// the target is as it was, or still not there.
TEST_P(PendingFileTest, AFailedSyncLeavesTheTargetAsItWas) {
    // Fails the way fsync does, with -1 and the reason in errno, and commit must hand that number
    // back.
    dos::sync_written_file = [](int) {
        errno = EIO;
        return -1;
    };
    for (const bool existed : {true, false}) {
        SCOPED_TRACE(existed ? "over an old target" : "where no target was");
        if (existed) write_file(target, "old");
        {
            dos::PendingFile out;
            ASSERT_EQ(out.open(target), 0);
            ASSERT_EQ(os::write_all(out.fd(), "new game", 8), 0);
            EXPECT_EQ(out.commit(0644), EIO);
        }
        EXPECT_EQ(names_in(dir.path()), existed ? std::vector<std::string>{"GAME.EXE"} : std::vector<std::string>{});
        if (existed) {
            EXPECT_EQ(read_file(target), "old");
        }
        // Clears the old target so that the second round starts without one. In that round there
        // is nothing to remove, which is no error.
        fs::remove(target);
    }
}

TEST_P(PendingFileTest, OneNeverCommittedOrRefusedLeavesNothingBehind) {
    write_file(target, "old");
    fs::create_directory(dir.path() / "SUB");
    {
        // Goes out of scope without a commit, so its destructor alone has to clear the
        // half-written part away.
        dos::PendingFile out;
        ASSERT_EQ(out.open(target), 0);
        ASSERT_EQ(os::write_all(out.fd(), "half", 4), 0);
    }
    {
        dos::PendingFile out;
        // Opening for a directory's name succeeds, because the target is not touched until commit,
        // and it is commit that refuses.
        ASSERT_EQ(out.open(dir.path() / "SUB"), 0);
        EXPECT_EQ(out.commit(0644), EISDIR) << "a directory is never replaced";
    }
    EXPECT_EQ(read_file(target), "old");
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"GAME.EXE", "SUB"}));
    EXPECT_TRUE(fs::is_empty(dir.path() / "SUB"));

    dos::PendingFile nowhere;
    // Here the folder itself is missing, so open fails and there is no descriptor. A commit after
    // that gives EBADF.
    EXPECT_EQ(nowhere.open(dir.path() / "NO" / "GAME.EXE"), ENOENT);
    EXPECT_EQ(nowhere.commit(0644), EBADF);
}

// Only Ab3xZ9 may go: six letters or digits after the prefix, a plain file, and locked by nobody.
// toolong1 has eight characters, a_b-cd has others than letters and digits, DIR123 is a directory,
// and LIVE01 is locked.
TEST_P(PendingFileTest, OpeningClearsTheLeftoversOfWritersGoneAndOnlyThose) {
    // A killed writer's part, as named files have always been left.
    write_file(dir.path() / ".qx-copy-Ab3xZ9", "part of a killed copy");
    // Names that are not a writer's own.
    write_file(dir.path() / ".qx-copy-toolong1", "the user's");
    write_file(dir.path() / ".qx-copy-a_b-cd", "the user's");
    fs::create_directory(dir.path() / ".qx-copy-DIR123");
    // A writer still at work elsewhere holds its file locked.
    write_file(dir.path() / ".qx-copy-LIVE01", "being written");
    // A flock lock belongs to the open file and not to the process, so it holds off a second open
    // in this same process too. It ends when the descriptor is closed, so live stays open until
    // the commit is done.
    const int live = open((dir.path() / ".qx-copy-LIVE01").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(live, 0);
    ASSERT_EQ(flock(live, LOCK_EX), 0);

    dos::PendingFile out;
    ASSERT_EQ(out.open(target), 0);
    ASSERT_EQ(out.commit(0644), 0);
    close(live);
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{".qx-copy-DIR123", ".qx-copy-LIVE01", ".qx-copy-a_b-cd",
                                                              ".qx-copy-toolong1", "GAME.EXE"}));
}

TEST_P(PendingFileTest, TwoWritersInOneFolderLeaveEachOtherAlone) {
    dos::PendingFile first;
    ASSERT_EQ(first.open(dir.path() / "A.DAT"), 0);
    ASSERT_EQ(os::write_all(first.fd(), "first", 5), 0);
    // Opening clears leftovers while the first writer is still at work. In the named way its part
    // lies in the same folder under a pending name and has to survive that.
    dos::PendingFile second;
    ASSERT_EQ(second.open(dir.path() / "B.DAT"), 0);
    ASSERT_EQ(os::write_all(second.fd(), "second", 6), 0);
    ASSERT_EQ(second.commit(0644), 0);
    ASSERT_EQ(first.commit(0644), 0);
    EXPECT_EQ(read_file(dir.path() / "A.DAT"), "first");
    EXPECT_EQ(read_file(dir.path() / "B.DAT"), "second");
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"A.DAT", "B.DAT"}));
}

}  // namespace
