// Following a file by its name on real files: growth, a cut (copytruncate),
// a rotation (the name given to a new file), and the name gone for a while;
// the looks are paced by the clock the caller gives.
#include "vyk/follow_watch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace {

using Watch = vyk::FollowWatch;
using Change = Watch::Change;

class FollowWatchTest : public ::testing::Test {
  protected:
    void write(const std::string& text, std::ios::openmode mode = std::ios::app) {
        std::ofstream(path, std::ios::binary | mode) << text;
    }
    // The next look, a period on.
    Watch::Seen look(Watch& w) {
        now += Watch::PERIOD;
        return w.look(now);
    }
    void TearDown() override {
        for (const int fd : fds) close(fd);
    }
    int open_name() {
        const int fd = open(path.c_str(), O_RDONLY);
        EXPECT_GE(fd, 0);
        fds.push_back(fd);
        return fd;
    }

    qxtest::TempDir dir{"vyk_follow_"};
    std::string path = (dir.path() / "grow.txt").string();
    Watch::Clock::time_point now{};
    std::vector<int> fds;
};

TEST_F(FollowWatchTest, GrowthIsSeenAtTheNextLookOnly) {
    write("first\n", std::ios::trunc);
    Watch w(path, open_name(), 6, now);
    EXPECT_EQ(w.next_look(), now + Watch::PERIOD);
    EXPECT_EQ(look(w).change, Change::nothing);
    write("second\n");
    // Before the period is up nothing is looked at.
    EXPECT_EQ(w.look(now + Watch::PERIOD - std::chrono::milliseconds(1)).change, Change::nothing);
    const Watch::Seen grown = look(w);
    EXPECT_EQ(grown.change, Change::grew);
    EXPECT_EQ(grown.length, 13);
    EXPECT_EQ(look(w).change, Change::nothing);
}

TEST_F(FollowWatchTest, ACutIsSeenAsShorterThanShown) {
    write("0123456789\n", std::ios::trunc);
    Watch w(path, open_name(), 11, now);
    // Copied away, then truncated in place, and written on.
    std::filesystem::resize_file(path, 0);
    write("new\n");
    const Watch::Seen cut = look(w);
    EXPECT_EQ(cut.change, Change::cut_short);
    EXPECT_EQ(cut.length, 4);
    write("more\n");
    EXPECT_EQ(look(w).change, Change::grew);
}

TEST_F(FollowWatchTest, ARotationIsSeenOnceTheNameHasANewFile) {
    write("old\n", std::ios::trunc);
    Watch w(path, open_name(), 4, now);
    const std::string rotated = (dir.path() / "grow.1").string();
    std::filesystem::rename(path, rotated);
    // The name gone for a while: the old file is followed meanwhile.
    EXPECT_EQ(look(w).change, Change::nothing);
    std::ofstream(rotated, std::ios::app) << "last old\n";
    const Watch::Seen late = look(w);
    EXPECT_EQ(late.change, Change::grew);
    EXPECT_EQ(late.length, 13);
    // A directory at the name is no file to follow.
    std::filesystem::create_directory(path);
    EXPECT_EQ(look(w).change, Change::nothing);
    std::filesystem::remove(path);

    write("new\n", std::ios::trunc);
    const Watch::Seen replaced = look(w);
    EXPECT_EQ(replaced.change, Change::replaced);
    EXPECT_EQ(replaced.length, 13);  // the old file's, to read to its end first
    // Until the caller opens the name again, the new file stays news.
    EXPECT_EQ(look(w).change, Change::replaced);

    w.reopened(open_name(), 0);
    const Watch::Seen fresh = look(w);
    EXPECT_EQ(fresh.change, Change::grew);
    EXPECT_EQ(fresh.length, 4);
    EXPECT_EQ(look(w).change, Change::nothing);
}

TEST_F(FollowWatchTest, TheSameFileBackUnderItsNameIsNoReplacement) {
    write("text\n", std::ios::trunc);
    Watch w(path, open_name(), 5, now);
    const std::string away = (dir.path() / "away").string();
    std::filesystem::rename(path, away);
    EXPECT_EQ(look(w).change, Change::nothing);
    std::filesystem::rename(away, path);
    EXPECT_EQ(look(w).change, Change::nothing);
    write("on\n");
    EXPECT_EQ(look(w).change, Change::grew);
}

}  // namespace
