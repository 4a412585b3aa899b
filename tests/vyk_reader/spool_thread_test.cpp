// The spool's filler is a thread that takes no signal (they are the main
// thread's, whose handlers give the terminal back); a spool that gets no
// thread is one line and leaves no descriptor behind.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include "console/thread.h"
#include "vyk/spool.h"

namespace {

std::vector<std::string> entries(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    if (!d) return names;
    while (const dirent* e = readdir(d))
        if (e->d_name[0] != '.') names.emplace_back(e->d_name);
    closedir(d);
    return names;
}

// The signals a thread of this process blocks, as /proc tells.
unsigned long long blocked_by(const std::string& tid) {
    std::ifstream status("/proc/self/task/" + tid + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigBlk:", 0) == 0) return std::stoull(line.substr(7), nullptr, 16);
    return 0;
}

TEST(SpoolThread, TheFillerTakesNoSignal) {
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    std::string error;
    auto spool = vyk::Spool::start(p[0], &error);
    ASSERT_TRUE(spool) << error;
    // Until it has run, a new thread shows the mask the system gives it while it starts.
    ASSERT_EQ(write(p[1], "x", 1), 1);
    spool->wait_for(1, {});
    int others = 0;
    for (const std::string& tid : entries("/proc/self/task")) {
        if (tid == std::to_string(getpid())) continue;
        ++others;
        const unsigned long long mask = blocked_by(tid);
        for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGWINCH, SIGTSTP})
            EXPECT_TRUE(mask & (1ULL << (sig - 1))) << "thread " << tid << " takes " << strsignal(sig);
    }
    EXPECT_GE(others, 1);  // a sanitizer may have a thread of its own
    spool.reset();
    close(p[1]);
}

TEST(SpoolThread, NoThreadIsOneLineAndLeavesNoDescriptor) {
    const std::size_t open_before = entries("/proc/self/fd").size();
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    con::fail_thread_starts(EAGAIN);
    std::string error;
    auto spool = vyk::Spool::start(p[0], &error);
    con::fail_thread_starts(0);
    EXPECT_FALSE(spool);
    EXPECT_EQ(error, "cannot start a thread: Resource temporarily unavailable");
    close(p[1]);
    EXPECT_EQ(entries("/proc/self/fd").size(), open_before);
}

}  // namespace
