// Command lines: through $COMSPEC when it is set, else the built-in interpreter.
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

#include "console_internal.h"
#include "interpreter.h"
#include "spawn.h"

namespace con {

namespace {

Interpreter g_interpreter = nullptr;
// A typed interrupt that ended a program of the command line SYSTEM runs.
// Every program of a line runs here, the interpreter's too, so the console
// sees it itself and the interpreter's answer need not carry it.
int g_program_interrupt = 0;
int g_command_interrupt = 0;

}  // namespace

void set_interpreter(Interpreter interpreter) { g_interpreter = interpreter; }

int interrupt_of(const ProgramEnd& end) {
    if (!WIFSIGNALED(end.wait_status)) return 0;
    const int sig = WTERMSIG(end.wait_status);
    return sig == SIGINT || sig == SIGQUIT ? sig : 0;
}

ProgramEnd run_host_program(const ProgramRun& run) {
    const ProgramEnd end = backend()->run_program(model(), run);
    g_program_interrupt = interrupt_of(end);
    return end;
}

ProgramEnd run_host_program_alone(const ProgramRun& run) { return spawn_and_wait(run, nullptr); }

int command_interrupt() { return g_command_interrupt; }

int SYSTEM(const char* cmd) {
    g_command_interrupt = 0;
    if (!cmd || std::strlen(cmd) > 123) return -1;
    g_program_interrupt = 0;
    backend()->command_line(cmd);
    const char* comspec = std::getenv("COMSPEC");
    if (comspec && *comspec) {
        const bool ran = run_host_program({{comspec, "/c", cmd}}).started;
        g_command_interrupt = g_program_interrupt;
        return ran ? 0 : -1;
    }
    if (!g_interpreter) return -1;
    // The interpreter ran; what became of the command is not SYSTEM's answer.
    g_interpreter(cmd);
    g_command_interrupt = g_program_interrupt;
    return 0;
}

}  // namespace con
