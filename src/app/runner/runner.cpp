#include "runner.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "backends.h"
#include "failure.h"
#include "console/attach.h"
#include "console/console.h"
#include "console/interpreter.h"
#include "dos/interpreter.h"

namespace app {

namespace {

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

}  // namespace

int run_console_program(const char* program, const std::function<int()>& body,
                        const std::vector<std::string>& told) {
    con::set_interpreter(dos::run_builtin_command);
    ConsoleKind kind = ConsoleKind::terminal;
    std::string error;
    if (!choose_console(surroundings(), &kind, &error)) return report_failure(program, error, EXIT_NO_CONSOLE);
    const OpenedConsole console = open_console(kind, program);
    // A window that a setting keeps from opening tells it in one that can.
    if (!console.backend) return report_failure(program, console.reason, EXIT_NO_CONSOLE);
    return run_on(program, console, body, kind == ConsoleKind::window ? told : std::vector<std::string>{});
}

}  // namespace app
