// Running a host program with the screen handed over: the service the
// interpreter and DOSBox's start use, whichever backend shows the console.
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

// Runs the program through the attached backend and waits for it.
ProgramEnd run_host_program(const ProgramRun& run);

// As run_host_program, for a process that runs no console of its own: the
// program shares its terminal as it stands, and no backend is asked.
ProgramEnd run_host_program_alone(const ProgramRun& run);

}  // namespace con
