// Threads start with every signal blocked but a thread's own faults, and a
// program started from one, the window's runner say, still gets every signal.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>

#include "console/host_program.h"
#include "console/thread.h"

namespace {

sigset_t blocked_here() {
    sigset_t set;
    pthread_sigmask(SIG_BLOCK, nullptr, &set);
    return set;
}

TEST(Threads, AThreadBlocksEverySignalButItsOwnFaultsAndTheStarterKeepsItsMask) {
    const sigset_t before = blocked_here();
    sigset_t inside;
    con::start_thread([&] { inside = blocked_here(); }).join();
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGABRT, SIGTSTP, SIGCONT, SIGWINCH, SIGCHLD, SIGPIPE})
        EXPECT_TRUE(sigismember(&inside, sig)) << strsignal(sig);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) EXPECT_FALSE(sigismember(&inside, sig)) << strsignal(sig);
    const sigset_t after = blocked_here();
    for (int sig = 1; sig < NSIG; ++sig) EXPECT_EQ(sigismember(&after, sig), sigismember(&before, sig)) << sig;
}

TEST(Threads, WhatTheBodyThrowsComesOutOfJoin) {
    con::Thread thread = con::start_thread([] { throw std::runtime_error("from the thread"); });
    EXPECT_TRUE(thread.joinable());
    try {
        thread.join();
        ADD_FAILURE() << "join did not throw";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "from the thread");
    }
    EXPECT_FALSE(thread.joinable());
}

TEST(Threads, AThreadTheSystemRefusesIsOneLineAndRunsNothing) {
    con::fail_thread_starts(EAGAIN);
    bool ran = false;
    try {
        con::start_thread([&] { ran = true; });
        ADD_FAILURE() << "the start did not fail";
    } catch (const con::ThreadNotStarted& e) {
        EXPECT_STREQ(e.what(), "cannot start a thread: Resource temporarily unavailable");
    }
    con::fail_thread_starts(0);
    EXPECT_FALSE(ran);
}

// Ctrl+C reaches a program as SIGINT; the mask of the thread that forked it
// must not keep it out.
TEST(Threads, AProgramStartedFromAThreadStillEndsOnCtrlC) {
    con::ProgramEnd end;
    con::start_thread([&] { end = con::run_host_program_alone({{"sh", "-c", "kill -INT $$; exit 7"}}); }).join();
    ASSERT_TRUE(end.started);
    ASSERT_TRUE(WIFSIGNALED(end.wait_status)) << "exit status " << WEXITSTATUS(end.wait_status);
    EXPECT_EQ(WTERMSIG(end.wait_status), SIGINT);
}

}  // namespace
