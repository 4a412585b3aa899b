// The terminal backend on a pseudo-terminal of its own, in a child process:
// how its key reads behave while the decoder holds bytes that may yet grow
// into a sequence.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "console/keys.h"
#include "console/terminal/terminal.h"

namespace {

constexpr const char* READY = "QX-BACKEND-READY";

enum ChildEnd { ENDED_WELL = 0, NO_BACKEND = 10, NO_INPUT, KEY_TOO_SOON, NO_ESCAPE };

// The child's side: a lone Esc is no key yet for a read that does not wait,
// and the Esc itself for one that waits out the delay.
int child_reads_a_lone_escape() {
    std::string error;
    auto backend = con::make_terminal_backend(&error);
    if (!backend) return NO_BACKEND;
    const con::Screen screen;
    (void)!write(STDOUT_FILENO, READY, std::char_traits<char>::length(READY));
    pollfd in{STDIN_FILENO, POLLIN, 0};
    if (poll(&in, 1, 5000) != 1) return NO_INPUT;
    // Without the fix this spun until the delay ended and gave the Esc.
    if (backend->read_key(screen, false)) return KEY_TOO_SOON;
    if (backend->read_key(screen, true) != con::key::ESC) return NO_ESCAPE;
    return ENDED_WELL;
}

// Reads what the child writes, answering the device-attributes request the
// backend sends at its start, until the child ends; returns its status.
int serve_child(int master, pid_t child) {
    std::string seen;
    bool escape_sent = false;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) return status;
        if (std::chrono::steady_clock::now() > give_up) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -1;
        }
        pollfd out{master, POLLIN, 0};
        if (poll(&out, 1, 20) != 1) continue;
        char bytes[512];
        const ssize_t got = read(master, bytes, sizeof bytes);
        if (got <= 0) continue;
        seen.append(bytes, static_cast<std::size_t>(got));
        if (seen.find("\x1b[c") != std::string::npos) {
            (void)!write(master, "\x1b[?62c", 6);
            seen.erase(0, seen.find("\x1b[c") + 3);
        }
        if (!escape_sent && seen.find(READY) != std::string::npos) {
            (void)!write(master, "\x1b", 1);
            escape_sent = true;
        }
    }
}

TEST(TerminalBackendRead, ALoneEscIsNoKeyYetForAReadThatDoesNotWait) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int master = -1;
    const pid_t child = forkpty(&master, nullptr, nullptr, &size);
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("TERM", "xterm-256color", 1);
        // Long enough that a read spinning until it ends cannot pass for one
        // that returned at once.
        setenv("ESCDELAY", "400", 1);
        _exit(child_reads_a_lone_escape());
    }
    const int status = serve_child(master, child);
    close(master);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), ENDED_WELL);
}

}  // namespace
