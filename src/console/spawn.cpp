#include "spawn.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string_view>

#include "os/descriptors.h"

extern char** environ;

namespace con {

namespace {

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

// In the child: fd becomes the standard descriptor target across exec. A
// descriptor already in place (the parent started without one) keeps its
// close-on-exec flag through dup2, so it is cleared instead.
void give_as(int fd, int target) {
    if (fd == target) fcntl(fd, F_SETFD, 0);
    else dup2(fd, target);
}

// The process's environment with settings in place of any of the same names;
// empty when there are none, so the child simply inherits.
std::vector<std::string> child_environment(const std::vector<std::string>& settings) {
    if (settings.empty()) return {};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry = *e;
        const bool replaced = std::any_of(settings.begin(), settings.end(), [&](const std::string& s) {
            return entry.substr(0, entry.find('=') + 1) == s.substr(0, s.find('=') + 1);
        });
        if (!replaced) env.emplace_back(entry);
    }
    env.insert(env.end(), settings.begin(), settings.end());
    return env;
}

}  // namespace

std::vector<char*> c_strings(const std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (const std::string& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

ProgramEnd spawn_and_wait(const ProgramRun& run, std::string* collected) {
    if (run.argv.empty()) return {};
    // Output sent to a file leaves the input what the backend gives (nothing
    // when it collects, the terminal otherwise).
    const bool no_input = collected != nullptr;
    std::string* output = run.output_fd >= 0 ? nullptr : collected;
    std::vector<char*> args = c_strings(run.argv);
    const std::vector<std::string> env = child_environment(run.environment);
    std::vector<char*> envp = c_strings(env);

    int status_pipe[2];
    if (pipe2(status_pipe, O_CLOEXEC) != 0) return {};
    int out_pipe[2] = {-1, -1};
    if (output && pipe2(out_pipe, O_CLOEXEC) != 0) {
        close(status_pipe[0]);
        close(status_pipe[1]);
        return {};
    }

    const pid_t pid = fork();
    if (pid < 0) {
        close(status_pipe[0]);
        close(status_pipe[1]);
        if (output) close(out_pipe[0]), close(out_pipe[1]);
        return {};
    }
    if (pid == 0) {
        signal(SIGINT, SIG_DFL);
        signal(SIGQUIT, SIG_DFL);
        signal(SIGTSTP, SIG_DFL);
        // The mask is kept across exec, and the fork may come from a thread
        // that blocks every signal: the program must still end on Ctrl+C.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        if (no_input) {
            const int devnull = open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (devnull >= 0) give_as(devnull, 0);
        }
        const int out_fd = run.output_fd >= 0 ? run.output_fd : output ? out_pipe[1] : -1;
        if (out_fd >= 0) {
            give_as(out_fd, 1);
            give_as(out_fd, 2);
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
        os::append_rest(out_pipe[0], output);
        close(out_pipe[0]);
    }
    ProgramEnd end;
    end.started = wait_for_exec(status_pipe[0]);
    while (waitpid(pid, &end.wait_status, 0) < 0 && errno == EINTR) {
    }
    return end;
}

}  // namespace con
