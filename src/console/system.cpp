// Command lines: through $COMSPEC when it is set, else the built-in interpreter.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console_internal.h"
#include "spawn.h"

namespace con {

namespace {

Interpreter g_interpreter = nullptr;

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

int SYSTEM(const char* cmd) {
    if (!cmd || std::strlen(cmd) > 123) return -1;
    backend()->command_line(cmd);
    const char* comspec = std::getenv("COMSPEC");
    if (comspec && *comspec) return run_host_program({comspec, "/c", cmd}) ? 0 : -1;
    if (!g_interpreter) return -1;
    // The interpreter ran; what became of the command is not SYSTEM's answer.
    g_interpreter(cmd);
    return 0;
}

}  // namespace con
