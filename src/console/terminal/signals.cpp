#include "signals.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>

#include "os/descriptors.h"

namespace con::term {

namespace {

constexpr int ENDING[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int FAULTS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr int HANDLED[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS,
                            SIGFPE,  SIGILL, SIGTSTP, SIGCONT, SIGWINCH};

int g_fd = -1;
termios g_original;
termios g_raw;
std::array<char, RESTORE_ROOM> g_restore;
std::size_t g_restore_length = 0;
std::array<char, RESUME_ROOM> g_resume;
std::size_t g_resume_length = 0;
std::array<char, ENDING_ROOM> g_ending;
std::size_t g_ending_length = 0;
// Readable after a handler has news for the key loop: an eventfd, lighter to
// make at start than a pipe.
int g_wake = -1;
volatile std::sig_atomic_t g_resized = 0;
volatile std::sig_atomic_t g_resumed = 0;
volatile std::sig_atomic_t g_installed = 0;
// The terminal was given back by a handler: restoring twice, or resuming
// without it, would unbalance the keyboard protocol's stack.
volatile std::sig_atomic_t g_released = 0;
struct sigaction g_previous[NSIG];

void wake() {
    const std::uint64_t one = 1;
    const ssize_t ignored = write(g_wake, &one, sizeof one);
    (void)ignored;
}

void restore_now(bool ending) {
    if (g_fd < 0 || g_released) return;
    // os::write_all is async-signal-safe; a terminal that is gone leaves
    // nothing more to do here, so what it reports is not needed.
    os::write_all(g_fd, g_restore.data(), g_restore_length);
    if (ending) os::write_all(g_fd, g_ending.data(), g_ending_length);
    tcsetattr(g_fd, TCSADRAIN, &g_original);
    g_released = 1;
}

// After a stop we could not catch (SIGSTOP) nothing was undone, so only the
// settings are made sure of and the screen repainted.
void resume_now() {
    if (g_fd < 0) return;
    tcsetattr(g_fd, TCSADRAIN, &g_raw);
    if (g_released) os::write_all(g_fd, g_resume.data(), g_resume_length);
    g_released = 0;
    g_resumed = 1;
    wake();
}

void set_action(int sig, void (*handler)(int, siginfo_t*, void*), int flags) {
    struct sigaction sa {};
    sa.sa_sigaction = handler;
    sa.sa_flags = SA_SIGINFO | flags;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
}

void on_ending(int sig, siginfo_t* info, void*) {
    const int saved = errno;
    restore_now(true);
    sigaction(sig, &g_previous[sig], nullptr);
    // Anything else is sent again to meet the earlier action. Only a fault
    // the kernel raised comes back by itself (a sanitizer's handler then sees
    // the real one); a typed Ctrl+C is the kernel's too, hence the number.
    const bool fault = std::find(std::begin(FAULTS), std::end(FAULTS), sig) != std::end(FAULTS);
    if (!fault || info == nullptr || info->si_code <= 0) raise(sig);
    errno = saved;
}

void on_stop(int, siginfo_t*, void*);

void on_continue(int, siginfo_t*, void*) {
    const int saved = errno;
    resume_now();
    errno = saved;
}

void on_stop(int, siginfo_t*, void*) {
    const int saved = errno;
    restore_now(false);
    signal(SIGTSTP, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(SIGTSTP);
    // Running again.
    set_action(SIGTSTP, on_stop, SA_RESTART);
    resume_now();
    errno = saved;
}

void on_resize(int, siginfo_t*, void*) {
    const int saved = errno;
    g_resized = 1;
    wake();
    errno = saved;
}

template <std::size_t N>
void copy_bytes(std::string_view from, std::array<char, N>* to, std::size_t* length) {
    std::memcpy(to->data(), from.data(), from.size());
    *length = from.size();
}

// Keeps every signal off this thread while the state the handlers act on is
// written: g_fd and g_released, the two termios settings, and the restore,
// resume and ending bytes with their lengths. None of it is written in one
// step, so a handler that came in between would set a half-copied termios or
// send part of a sequence, leaving the terminal as no one set it. This thread
// is the one to hold: every other thread starts with all signals blocked.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t all;
        sigfillset(&all);
        sigprocmask(SIG_BLOCK, &all, &saved_);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t saved_;
};

}  // namespace

void guard_terminal(int fd, const termios& original, const termios& raw) {
    SignalsHeld held;
    g_fd = fd;
    g_released = 0;
    g_original = original;
    g_raw = raw;
}

bool set_restore_bytes(std::string_view restore, std::string_view resume, std::string_view ending) {
    if (restore.size() > g_restore.size() || resume.size() > g_resume.size() || ending.size() > g_ending.size())
        return false;
    SignalsHeld held;
    copy_bytes(restore, &g_restore, &g_restore_length);
    copy_bytes(resume, &g_resume, &g_resume_length);
    copy_bytes(ending, &g_ending, &g_ending_length);
    return true;
}

void install_signal_handlers() {
    if (g_installed) return;
    if (g_wake < 0) g_wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    for (int sig : HANDLED) sigaction(sig, nullptr, &g_previous[sig]);
    for (int sig : ENDING) {
        // A signal ignored when the program started (nohup, say) stays ignored.
        if (g_previous[sig].sa_handler == SIG_IGN) continue;
        set_action(sig, on_ending, 0);
    }
    set_action(SIGTSTP, on_stop, SA_RESTART);
    set_action(SIGCONT, on_continue, SA_RESTART);
    set_action(SIGWINCH, on_resize, SA_RESTART);
    g_installed = 1;
}

void remove_signal_handlers() {
    if (!g_installed) return;
    for (int sig : HANDLED) sigaction(sig, &g_previous[sig], nullptr);
    g_installed = 0;
    SignalsHeld held;
    g_fd = -1;
}

void hand_over_signals() {
    signal(SIGINT, SIG_IGN);
    signal(SIGQUIT, SIG_IGN);
    sigaction(SIGTSTP, &g_previous[SIGTSTP], nullptr);
    sigaction(SIGCONT, &g_previous[SIGCONT], nullptr);
}

void take_back_signals() {
    for (int sig : {SIGINT, SIGQUIT})
        if (g_previous[sig].sa_handler != SIG_IGN) set_action(sig, on_ending, 0);
    set_action(SIGTSTP, on_stop, SA_RESTART);
    set_action(SIGCONT, on_continue, SA_RESTART);
}

int wake_fd() { return g_wake; }

bool take_resized() {
    std::uint64_t count = 0;
    if (g_wake >= 0) {
        const ssize_t ignored = read(g_wake, &count, sizeof count);
        (void)ignored;
    }
    const bool r = g_resized;
    g_resized = 0;
    return r;
}

bool take_resumed() {
    const bool r = g_resumed;
    g_resumed = 0;
    return r;
}

}  // namespace con::term
