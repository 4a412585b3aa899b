// Starting a host program and waiting for it.
#pragma once

#include <string>
#include <vector>

namespace con {

// The strings as a null-terminated array of pointers into them, as exec takes
// its arguments and environment; valid while strings is.
std::vector<char*> c_strings(const std::vector<std::string>& strings);

// Runs argv (argv[0] searched on PATH when it has no slash) and waits for it.
// With output non-null the program's standard output and error are collected
// there and its input is empty; otherwise it shares the process's terminal.
// Returns false when the program could not be started.
bool spawn_and_wait(const std::vector<std::string>& argv, std::string* output);

// The signal that ended the program spawn_and_wait waited for last, or 0 when
// it exited or none ran since the last call; clears.
int take_ending_signal();

// A run whose program writes to a log: while one is set, spawn_and_wait sends
// the program's standard output and error to output_fd, whatever the backend
// asked for, and keeps its wait status. Backends need not know of it.
struct LoggedRun {
    int output_fd = -1;
    std::vector<std::string> environment;  // NAME=VALUE, for the program only
    int wait_status = 0;
};
void set_logged_run(LoggedRun* run);  // nullptr: none

}  // namespace con
