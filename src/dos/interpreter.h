// The built-in command interpreter, used for command lines when COMSPEC is
// unset. It never hands a line to a host shell.
#pragma once

namespace dos {

// Runs one command line: a program path such as QUARRX\QUARRX.EXE, MD or COPY.
// Returns 0 when the line ran, -1 otherwise; what it says goes to the console.
int run_builtin_command(const char* line);

}  // namespace dos
