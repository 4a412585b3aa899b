// The built-in command interpreter, used for command lines when COMSPEC is
// unset. It never hands a line to a host shell. It stands on the console:
// what it says goes to the console's screen, and the programs it runs are
// run through the console's host_program.h, which sees how each ended; the
// console knows it only as the con::Interpreter it is given at start.
#pragma once

namespace dos {

// What the interpreter says of a drive letter that stands for no directory.
inline constexpr const char INVALID_DRIVE[] = "Invalid drive specification";

// Runs one command line: a program path such as QUARRX\QUARRX.EXE, MD or COPY.
// Returns 0 when the line ran, -1 otherwise; what it says goes to the console.
int run_builtin_command(const char* line);

}  // namespace dos
