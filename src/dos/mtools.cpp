#include "dos/mtools.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string_view>

#include "console/host_program.h"
#include "os/descriptors.h"

extern char** environ;

namespace dos {

namespace {

// The settings mtools reads last, so they win over /etc/mtools.conf and the
// user's ~/.mtoolsrc; the code page has no environment variable of its own.
constexpr char SETTINGS[] =
    "default_codepage=437\n"
    "MTOOLS_SKIP_CHECK=1\n"
    "MTOOLS_LOWER_CASE=0\n"
    "MTOOLS_TWENTY_FOUR_HOUR_CLOCK=1\n"
    "MTOOLS_DATE_STRING=\"yyyy-mm-dd\"\n";

// Where the child finds the settings: an inherited descriptor, so no file is
// ever left anywhere. The first number past the standard three, which the
// child is given last (see run_mtools).
constexpr int SETTINGS_FD = 3;

// A close-on-exec memory file holding the settings; -1 when it cannot be
// made. It is moved to 10 or above because the child's descriptors are set
// up by dup2 onto 0 to SETTINGS_FD in turn: a source among those numbers
// would be written over before it was copied. The close-on-exec copy stays
// with this process; the dup2 onto SETTINGS_FD is the one the child keeps.
int settings_file() {
    // Made on the first call and kept for the life of the program; a failure is kept as well and
    // not tried again.
    static int fd = [] {
        const int made = memfd_create("quarrix-mtoolsrc", MFD_CLOEXEC);
        if (made < 0) return -1;
        const std::string_view text = SETTINGS;
        if (write(made, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            close(made);
            return -1;
        }
        // On descriptor 0, 1 or 2 the file would be overwritten by the child's dup2 steps before
        // being copied to SETTINGS_FD.
        const int high = fcntl(made, F_DUPFD_CLOEXEC, 10);
        close(made);
        return high;
    }();
    return fd;
}

// The "MTOOLS" prefix also covers the user's own MTOOLSRC, so the child never sees two values for
// it.
bool replaced_by_ours(std::string_view entry) {
    return entry.starts_with("MTOOLS") || entry.starts_with("LC_") || entry.starts_with("LANG=") ||
           entry.starts_with("LANGUAGE=");
}

// Short names come out as UTF-8 whatever the user's locale.
std::vector<std::string> child_environment() {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (!replaced_by_ours(*e)) env.emplace_back(*e);
    env.emplace_back("LC_ALL=C.UTF-8");
    env.emplace_back("MTOOLS_SKIP_CHECK=1");
    // Without a settings file the variable is left out, since descriptor 3 is then not set up in
    // the child.
    if (settings_file() >= 0) env.push_back("MTOOLSRC=/dev/fd/" + std::to_string(SETTINGS_FD));
    return env;
}

std::string read_all(int fd) {
    std::string text;
    lseek(fd, 0, SEEK_SET);
    os::append_rest(fd, &text);
    return text;
}

std::string first_line(const std::string& text) {
    // Without a newline, find gives npos and substr takes the whole text.
    std::string line = text.substr(0, text.find('\n'));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

}  // namespace

MtoolsRun run_mtools(const std::vector<std::string>& argv, int out_fd) {
    MtoolsRun run;
    const int errors = memfd_create("quarrix-mtools-stderr", MFD_CLOEXEC);
    const int devnull = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (errors < 0 || devnull < 0) {
        if (errors >= 0) close(errors);
        if (devnull >= 0) close(devnull);
        run.started = true;
        run.message = "no descriptor left to run mtools";
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, devnull, 0);
    posix_spawn_file_actions_adddup2(&actions, out_fd >= 0 ? out_fd : devnull, 1);
    posix_spawn_file_actions_adddup2(&actions, errors, 2);
    // Last: devnull, out_fd or errors may itself be numbered SETTINGS_FD (the
    // first free number when 0 to 2 are open), and is copied before it is
    // written over.
    if (settings_file() >= 0) posix_spawn_file_actions_adddup2(&actions, settings_file(), SETTINGS_FD);

    std::vector<char*> args = con::c_strings(argv);
    const std::vector<std::string> env = child_environment();
    std::vector<char*> envp = con::c_strings(env);

    // The mask is kept across exec, and the caller may be a thread that
    // blocks every signal.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);

    pid_t pid = -1;
    run.started = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), envp.data()) == 0;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (run.started) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.message = first_line(read_all(errors));
    }
    close(errors);
    close(devnull);
    return run;
}

MtoolsRun run_mtools(const std::vector<std::string>& argv, std::string* output) {
    const int out = memfd_create("quarrix-mtools-stdout", MFD_CLOEXEC);
    // On this failure *output is left as it was; after any attempted run it is replaced, even when
    // the command failed.
    if (out < 0) {
        MtoolsRun run;
        run.started = true;
        run.message = "no descriptor left to run mtools";
        return run;
    }
    MtoolsRun run = run_mtools(argv, out);
    *output = read_all(out);
    close(out);
    return run;
}

}  // namespace dos
