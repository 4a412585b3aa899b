// The terminal backend on a pseudo-terminal of its own, in a child process:
// how its key reads behave while the decoder holds bytes that may yet grow
// into a sequence, and while the terminal's answers are still on their way.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "console/console.h"
#include "console/keys.h"
#include "console/terminal/terminal.h"
#include "support/temp_dir.h"

namespace {

constexpr const char* READY = "QX-BACKEND-READY";

enum ChildEnd { ENDED_WELL = 0, NO_BACKEND = 10, NO_INPUT, KEY_TOO_SOON, NO_ESCAPE, BACKEND_MADE, OTHER_ERROR };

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

// Reads what the child writes into *seen, letting answer reply on the
// master side after each read, until the child ends and all it wrote has been
// read (its last bytes may still wait in the terminal when it is seen to end);
// returns its status.
int serve_child(int master, pid_t child, const std::function<void(int master, std::string* seen)>& answer) {
    std::string seen;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = 0;
    bool ended = false;
    for (;;) {
        if (!ended) ended = waitpid(child, &status, WNOHANG) == child;
        if (!ended && std::chrono::steady_clock::now() > give_up) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -1;
        }
        // Once the child has gone, the terminal's far side is closed: a read
        // gives what is left, then fails.
        pollfd out{master, POLLIN, 0};
        if (poll(&out, 1, ended ? 0 : 20) != 1) {
            if (ended) return status;
            continue;
        }
        char bytes[512];
        const ssize_t got = read(master, bytes, sizeof bytes);
        if (got <= 0) {
            if (ended) return status;
            continue;
        }
        seen.append(bytes, static_cast<std::size_t>(got));
        answer(master, &seen);
    }
}

// Runs child on an 80x25 pseudo-terminal with TERM=xterm-256color and the
// environment as set; what it writes is served by answer. Its exit status.
int in_pty(int (*child)(), const std::function<void(int master, std::string* seen)>& answer) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) return -1;
    if (pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        _exit(child());
    }
    const int status = serve_child(master, pid, answer);
    close(master);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(TerminalBackendRead, ALoneEscIsNoKeyYetForAReadThatDoesNotWait) {
    // Long enough that a read spinning until it ends cannot pass for one
    // that returned at once.
    setenv("ESCDELAY", "400", 1);
    bool escape_sent = false;
    const int status = in_pty(child_reads_a_lone_escape, [&](int master, std::string* seen) {
        // The device attributes answered: the backend asks at its start.
        if (const auto at = seen->find("\x1b[c"); at != std::string::npos) {
            (void)!write(master, "\x1b[?62c", 6);
            seen->erase(0, at + 3);
        }
        if (!escape_sent && seen->find(READY) != std::string::npos) {
            (void)!write(master, "\x1b", 1);
            escape_sent = true;
        }
    });
    unsetenv("ESCDELAY");
    EXPECT_EQ(status, ENDED_WELL);
}

// The child's side: a first screen with a mark on it, then keys until q.
int child_paints_then_reads() {
    std::string error;
    auto backend = con::make_terminal_backend(&error);
    if (!backend) return NO_BACKEND;
    con::Screen screen;
    for (int x = 1; x <= 4; ++x) screen.at(x, 1).ch = static_cast<unsigned char>("MARK"[x - 1]);
    backend->present(screen);
    while ((*backend->read_key(screen, true) & 0xFF) != 'q') {
    }
    backend->finish(screen);
    return ENDED_WELL;
}

TEST(TerminalBackendRead, FirstScreenComesBeforeTheAnswersWhichStillTurnTheProtocolOn) {
    // A terminal that answers only once the first screen is on it: had the
    // screen waited for the answers, they would come too late to count.
    std::string after_answers;
    bool answered = false, quit = false;
    const int status = in_pty(child_paints_then_reads, [&](int master, std::string* seen) {
        if (answered) {
            after_answers += *seen;
            seen->clear();
            if (!quit && after_answers.find("\x1b[>25u") != std::string::npos) {
                (void)!write(master, "q", 1);
                quit = true;
            }
            return;
        }
        if (seen->find("\x1b[c") == std::string::npos || seen->find("MARK") == std::string::npos) return;
        const std::string answers = "\x1b[?0u\x1bP1$r2 q\x1b\\\x1b[?62c";
        (void)!write(master, answers.data(), answers.size());
        answered = true;
        seen->clear();
    });
    EXPECT_EQ(status, ENDED_WELL);
    EXPECT_TRUE(answered) << "the first screen never came";
    EXPECT_NE(after_answers.find("\x1b[>25u"), std::string::npos) << "the protocol stayed off";
    // Leaving, the protocol is popped and the cursor style the terminal told is back.
    EXPECT_NE(after_answers.find("\x1b[<u"), std::string::npos);
    EXPECT_NE(after_answers.find("\x1b[2 q"), std::string::npos);
}

// The child's side: the terminal named by QX_TEST_TERM is refused in one line
// that says why.
int child_is_refused() {
    setenv("TERM", std::getenv("QX_TEST_TERM"), 1);
    std::string error;
    if (con::make_terminal_backend(&error)) return BACKEND_MADE;
    const bool said = error.find("kept for a signal") != std::string::npos && error.find('\n') == std::string::npos;
    return said ? ENDED_WELL : OTHER_ERROR;
}

// What a signal sends to put the terminal back lives in fixed buffers: an
// entry whose strings outgrow them is refused before the terminal is touched,
// not cut short where a signal would leave the terminal inside a sequence.
TEST(TerminalBackendRead, AnEntryTooLongToPutBackOnASignalIsRefused) {
    const qxtest::TempDir dir("qx-terminfo-");
    const std::filesystem::path source = dir.path() / "entries";
    std::string reset;
    for (int i = 0; i < 400; ++i) reset += "\\E[m";  // past the room, and past 1,024 bytes
    std::ofstream(source) << "qx-long-reset|resets its attributes at length,\n\tuse=xterm-256color,\n\tsgr0="
                          << reset << ",\n"
                          << "qx-long-keypad|turns its keypad on at length,\n\tuse=xterm-256color,\n\tsmkx=\\E[?1h"
                          << reset << ",\n";
    const std::string compile = "tic -x -o '" + dir.path().string() + "' '" + source.string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(compile.c_str()), 0) << compile;
    setenv("TERMINFO", dir.path().c_str(), 1);
    for (const char* name : {"qx-long-reset", "qx-long-keypad"}) {
        setenv("QX_TEST_TERM", name, 1);
        std::string written;
        const int status = in_pty(child_is_refused, [&](int, std::string* seen) {
            written += *seen;
            seen->clear();
        });
        EXPECT_EQ(status, ENDED_WELL) << name;
        EXPECT_EQ(written, "") << name;
    }
    unsetenv("QX_TEST_TERM");
    unsetenv("TERMINFO");
}

}  // namespace
