// Starting a host program and waiting for it: how each backend carries out
// run_program, and run_host_program_alone without one. Inside the console
// only; the layers above run programs through host_program.h.
#pragma once

#include <string>

#include "host_program.h"

namespace con {

// Runs run.argv and waits for it. With collected non-null the backend shows
// the program's output itself: its input is empty and what it writes is
// gathered there; with collected null it shares the process's terminal. A
// run.output_fd takes the output either way.
ProgramEnd spawn_and_wait(const ProgramRun& run, std::string* collected);

}  // namespace con
