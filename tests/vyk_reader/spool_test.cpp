// The spool keeps a pipe's bytes as they come, whole and in order, never
// more than its stretch past the reads unless a wait asks; waiting for more
// ends when they come, when the input ends, or when told to stop.
#include "vyk/spool.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include <string>
#include <thread>

namespace {

std::string read_back(int fd, std::int64_t n) {
    std::string s(static_cast<std::size_t>(n), '\0');
    EXPECT_EQ(pread(fd, s.data(), s.size(), 0), static_cast<ssize_t>(n));
    return s;
}

TEST(Spool, KeepsWhatArrivesAndEndsWithTheInput) {
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    std::string error;
    auto spool = vyk::Spool::start(p[0], &error);
    ASSERT_TRUE(spool) << error;
    const std::string first(100000, 'a');
    ASSERT_EQ(write(p[1], first.data(), first.size()), static_cast<ssize_t>(first.size()));
    spool->wait_for(static_cast<std::int64_t>(first.size()), {});
    EXPECT_EQ(spool->filled(), static_cast<std::int64_t>(first.size()));
    EXPECT_FALSE(spool->complete());

    // More is waited for until a stop says otherwise.
    int asked = 0;
    spool->wait_for(first.size() + 1, [&asked] { return ++asked == 3; });
    EXPECT_EQ(asked, 3);
    EXPECT_FALSE(spool->complete());

    ASSERT_EQ(write(p[1], "end\n", 4), 4);
    close(p[1]);
    spool->wait_for(INT64_MAX, {});
    EXPECT_TRUE(spool->complete());
    EXPECT_EQ(spool->filled(), static_cast<std::int64_t>(first.size()) + 4);
    EXPECT_EQ(read_back(spool->read_fd(), spool->filled()), first + "end\n");
}

// A file for input: unlike a pipe it never runs dry, so the spool reads on
// until its stretch is full.
int input_of(const std::string& content) {
    char name[] = "/tmp/vyk_spool_input_XXXXXX";
    const int fd = mkstemp(name);
    EXPECT_GE(fd, 0);
    unlink(name);
    EXPECT_EQ(write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
    lseek(fd, 0, SEEK_SET);
    return fd;
}

TEST(Spool, HoldsItsStretchPastTheFurthestReadAndTheRestOnlyWhenWaitedFor) {
    constexpr std::int64_t AHEAD = vyk::Spool::READ_AHEAD;
    std::string content;
    for (int i = 0; static_cast<std::int64_t>(content.size()) < 2 * AHEAD + 5000; ++i)
        content += std::to_string(i) + "\n";
    std::string error;
    auto spool = vyk::Spool::start(input_of(content), &error);
    ASSERT_TRUE(spool) << error;
    // Before any read is told, only the first stretch: the first screen's.
    spool->catch_up();
    EXPECT_EQ(spool->filled(), vyk::Spool::FIRST_STRETCH);
    spool->reached(0);
    spool->catch_up();
    EXPECT_EQ(spool->filled(), AHEAD);
    EXPECT_FALSE(spool->complete());

    spool->reached(1000);
    spool->catch_up();
    EXPECT_EQ(spool->filled(), AHEAD + 1000);
    spool->reached(10);  // a read further back takes nothing away
    spool->catch_up();
    EXPECT_EQ(spool->filled(), AHEAD + 1000);

    spool->wait_for(AHEAD + 3000, {});
    EXPECT_GE(spool->filled(), AHEAD + 3000);
    spool->wait_for(INT64_MAX, {});
    EXPECT_TRUE(spool->complete());
    EXPECT_EQ(read_back(spool->read_fd(), spool->filled()), content);
}

TEST(Spool, CatchingUpEndsWhenThePipeHasNothingReady) {
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    std::string error;
    auto spool = vyk::Spool::start(p[0], &error);
    ASSERT_TRUE(spool) << error;
    ASSERT_EQ(write(p[1], "some\n", 5), 5);
    spool->wait_for(5, {});
    spool->catch_up();  // returns, though the stretch is far from full
    EXPECT_EQ(spool->filled(), 5);
    EXPECT_FALSE(spool->complete());
    close(p[1]);
}

TEST(Spool, ItsEndDoesNotWaitForInputThatNeverEnds) {
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    std::string error;
    auto spool = vyk::Spool::start(p[0], &error);
    ASSERT_TRUE(spool) << error;
    spool.reset();  // returns although the pipe stays open and quiet
    close(p[1]);
}

TEST(Spool, NoTemporaryFileIsOneLine) {
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    const char* before = std::getenv("TMPDIR");
    const std::string kept = before ? before : "";
    setenv("TMPDIR", "/no/such/dir", 1);
    std::string error;
    EXPECT_EQ(vyk::Spool::start(p[0], &error), nullptr);
    EXPECT_NE(error.find("/no/such/dir"), std::string::npos) << error;
    if (before)
        setenv("TMPDIR", kept.c_str(), 1);
    else
        unsetenv("TMPDIR");
    close(p[1]);
}

}  // namespace
