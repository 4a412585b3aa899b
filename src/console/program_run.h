// What a run of a host program is and how it ended: the words the backend
// interface and the console's program service share. The service itself is
// host_program.h, above the backends; a backend needs only these.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace con {

// What one run needs.
struct ProgramRun {
    ProgramRun(std::vector<std::string> args, int output = -1, std::vector<std::string> settings = {})
        : argv(std::move(args)), output_fd(output), environment(std::move(settings)) {}

    std::vector<std::string> argv;  // argv[0] searched on PATH when it has no slash
    // An open file that takes the program's standard output and error instead
    // of the screen; -1: they continue at the cursor.
    int output_fd;
    // NAME=VALUE settings in place of the inherited ones of the same names.
    std::vector<std::string> environment;
};

// How a program ended: whether it started, and its status as waitpid gives it.
struct ProgramEnd {
    bool started = false;
    int wait_status = 0;
};

}  // namespace con
