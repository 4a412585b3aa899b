// Running a host program with the screen handed over: the console's service
// to the layers above it (the DOS interpreter and DOSBox's start), whichever
// backend shows the console. Every program of a command line runs through
// here, so the console itself sees an interrupt that ended one and SYSTEM's
// caller learns of it from command_interrupt, not from the interpreter.
#pragma once

#include <string>
#include <vector>

#include "program_run.h"

namespace con {

// Runs the program through the attached backend and waits for it.
ProgramEnd run_host_program(const ProgramRun& run);

// As run_host_program, for a process that runs no console of its own: the
// program shares its terminal as it stands, and no backend is asked.
ProgramEnd run_host_program_alone(const ProgramRun& run);

// The signal of the interrupt key (SIGINT for Ctrl+C, SIGQUIT for Ctrl+\)
// that ended the program, else 0: a user's interrupt, told apart from a
// program that failed or was killed otherwise.
int interrupt_of(const ProgramEnd& end);

// The strings as a null-terminated array of pointers into them, as exec takes
// its arguments and environment; valid while strings is. For a caller that
// starts a program of its own, off the screen.
std::vector<char*> c_strings(const std::vector<std::string>& strings);

}  // namespace con
