// Command lines: through $COMSPEC when it is set, else the built-in interpreter.
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console_internal.h"
#include "spawn.h"

namespace con {

namespace {

Interpreter g_interpreter = nullptr;
int g_command_interrupt = 0;

int interrupt_of(int sig) { return sig == SIGINT || sig == SIGQUIT ? sig : 0; }

}  // namespace

void set_interpreter(Interpreter interpreter) { g_interpreter = interpreter; }

bool run_host_program(const std::vector<std::string>& argv) {
    return backend()->run_program(model(), argv);
}

ProgramEnd run_logged_program(const std::vector<std::string>& argv, int output_fd,
                              const std::vector<std::string>& environment) {
    LoggedRun run{output_fd, environment};
    set_logged_run(&run);
    const bool started = run_host_program(argv);
    set_logged_run(nullptr);
    return {started, run.wait_status};
}

int command_interrupt() { return g_command_interrupt; }

int SYSTEM(const char* cmd) {
    g_command_interrupt = 0;
    if (!cmd || std::strlen(cmd) > 123) return -1;
    take_ending_signal();
    backend()->command_line(cmd);
    const char* comspec = std::getenv("COMSPEC");
    if (comspec && *comspec) {
        const bool ran = run_host_program({comspec, "/c", cmd});
        g_command_interrupt = interrupt_of(take_ending_signal());
        return ran ? 0 : -1;
    }
    if (!g_interpreter) return -1;
    // The interpreter ran; what became of the command is not SYSTEM's answer.
    g_interpreter(cmd);
    g_command_interrupt = interrupt_of(take_ending_signal());
    return 0;
}

}  // namespace con
