#include "spawn.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string_view>

extern char** environ;

namespace con {

namespace {

LoggedRun* g_logged = nullptr;
int g_ending_signal = 0;

// The child's exec failure comes back through a close-on-exec pipe, so "could
// not be started" is told apart from a program that ran and failed.
bool wait_for_exec(int status_fd) {
    int err = 0;
    ssize_t n;
    do n = read(status_fd, &err, sizeof err);
    while (n < 0 && errno == EINTR);
    close(status_fd);
    return n == 0;
}

// The process's environment with the logged run's settings in place of any of
// the same names; empty when it has none.
std::vector<std::string> child_environment() {
    if (!g_logged || g_logged->environment.empty()) return {};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry = *e;
        const bool replaced = std::any_of(
            g_logged->environment.begin(), g_logged->environment.end(), [&](const std::string& s) {
                return entry.substr(0, entry.find('=') + 1) == s.substr(0, s.find('=') + 1);
            });
        if (!replaced) env.emplace_back(entry);
    }
    env.insert(env.end(), g_logged->environment.begin(), g_logged->environment.end());
    return env;
}

}  // namespace

void set_logged_run(LoggedRun* run) { g_logged = run; }

int take_ending_signal() {
    const int sig = g_ending_signal;
    g_ending_signal = 0;
    return sig;
}

std::vector<char*> c_strings(const std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (const std::string& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

bool spawn_and_wait(const std::vector<std::string>& argv, std::string* collected) {
    if (argv.empty()) return false;
    // A logged program's output goes to its log; its input stays what the
    // backend gives (nothing when collecting, the terminal otherwise).
    const bool no_input = collected != nullptr;
    std::string* output = g_logged ? nullptr : collected;
    std::vector<char*> args = c_strings(argv);
    const std::vector<std::string> env = child_environment();
    std::vector<char*> envp = c_strings(env);

    int status_pipe[2];
    if (pipe2(status_pipe, O_CLOEXEC) != 0) return false;
    int out_pipe[2] = {-1, -1};
    if (output && pipe2(out_pipe, O_CLOEXEC) != 0) {
        close(status_pipe[0]);
        close(status_pipe[1]);
        return false;
    }

    const pid_t pid = fork();
    if (pid < 0) {
        close(status_pipe[0]);
        close(status_pipe[1]);
        if (output) close(out_pipe[0]), close(out_pipe[1]);
        return false;
    }
    if (pid == 0) {
        signal(SIGINT, SIG_DFL);
        signal(SIGQUIT, SIG_DFL);
        signal(SIGTSTP, SIG_DFL);
        if (no_input) {
            const int devnull = open("/dev/null", O_RDONLY);
            if (devnull >= 0) dup2(devnull, 0);
        }
        const int out_fd = g_logged ? g_logged->output_fd : output ? out_pipe[1] : -1;
        if (out_fd >= 0) {
            dup2(out_fd, 1);
            dup2(out_fd, 2);
        }
        if (env.empty()) execvp(args[0], args.data());
        else execvpe(args[0], args.data(), envp.data());
        const int err = errno;
        ssize_t ignored = write(status_pipe[1], &err, sizeof err);
        (void)ignored;
        _exit(127);
    }
    close(status_pipe[1]);
    if (output) {
        close(out_pipe[1]);
        char buf[4096];
        for (;;) {
            const ssize_t n = read(out_pipe[0], buf, sizeof buf);
            if (n > 0) output->append(buf, static_cast<std::size_t>(n));
            else if (n == 0 || errno != EINTR) break;
        }
        close(out_pipe[0]);
    }
    const bool started = wait_for_exec(status_pipe[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (g_logged) g_logged->wait_status = status;
    g_ending_signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return started;
}

}  // namespace con
