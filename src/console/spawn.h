// Starting a host program and waiting for it, for the backends.
#pragma once

#include <string>
#include <vector>

#include "host_program.h"

namespace con {

// The strings as a null-terminated array of pointers into them, as exec takes
// its arguments and environment; valid while strings is.
std::vector<char*> c_strings(const std::vector<std::string>& strings);

// Runs run.argv and waits for it. With collected non-null the backend shows
// the program's output itself: its input is empty and what it writes is
// gathered there; with collected null it shares the process's terminal. A
// run.output_fd takes the output either way.
ProgramEnd spawn_and_wait(const ProgramRun& run, std::string* collected);

}  // namespace con
