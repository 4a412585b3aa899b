#include "runner.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <new>
#include <string>

#include "backends.h"
#include "failure.h"
#include "console/attach.h"
#include "console/console.h"
#include "console/interpreter.h"
#include "console/thread.h"
#include "dos/interpreter.h"

namespace app {

namespace {

int out_of_memory(const char* program) {
    std::fprintf(stderr, "%s: Insufficient memory.\n", program);
    return EXIT_NO_RESOURCES;
}

// Runs body; a key script that runs out ends the program with its own status;
// an early end leaves its signal, if any, in *ending_signal.
int run_body(const char* program, const std::function<int()>& body, int* ending_signal) {
    try {
        return body();
    } catch (const con::KeysExhausted& e) {
        std::fprintf(stderr, "%s: %s\n", program, e.what());
        return EXIT_KEYS_RAN_OUT;
    } catch (const con::EndNow& e) {
        *ending_signal = e.signal;
        return e.status;
    } catch (const con::ThreadNotStarted& e) {
        std::fprintf(stderr, "%s: %s\n", program, e.what());
        return EXIT_NO_RESOURCES;
    } catch (const std::bad_alloc&) {
        return out_of_memory(program);
    }
}

// With the console ended, a program that is to end by a signal meets it as
// the signal's own default action, so whoever waits for it sees it so.
int end_with(int status, int ending_signal) {
    if (ending_signal != 0) {
        std::fflush(nullptr);
        std::signal(ending_signal, SIG_DFL);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, ending_signal);
        sigprocmask(SIG_UNBLOCK, &only, nullptr);
        std::raise(ending_signal);
    }
    return status;
}

// Runs body on the opened console and ends the console on every way out.
int run_on(const char* program, const OpenedConsole& console, const std::function<int()>& body,
           const std::vector<std::string>& told) {
    con::attach(console.backend.get(), console.backend->monochrome());
    put_failure_on_screen(program, told);
    int ending_signal = 0;
    const int status = run_body(program, body, &ending_signal);
    console.backend->finish(con::model());
    con::attach(nullptr);
    return end_with(status, ending_signal);
}

int open_and_run(const char* program, const std::function<int()>& body, const std::vector<std::string>& told) {
    con::set_interpreter(dos::run_builtin_command);
    ConsoleKind kind = ConsoleKind::terminal;
    std::string error;
    if (!choose_console(surroundings(), &kind, &error)) return report_failure(program, error, EXIT_NO_CONSOLE);
    const OpenedConsole console = open_console(kind, program);
    // A window that a setting keeps from opening tells it in one that can.
    if (!console.backend) return report_failure(program, console.reason, EXIT_NO_CONSOLE);
    return run_on(program, console, body, kind == ConsoleKind::window ? told : std::vector<std::string>{});
}

}  // namespace

int run_console_program(const char* program, const std::function<int()>& body,
                        const std::vector<std::string>& told) {
    // Out of memory as the console opens or ends: the backend, gone by the
    // time this is told, has given the terminal back.
    try {
        return open_and_run(program, body, told);
    } catch (const std::bad_alloc&) {
        return out_of_memory(program);
    }
}

}  // namespace app
