// What SYSTEM hands a command line to when COMSPEC is unset. The console
// knows no interpreter of its own: the program gives it one at start (the DOS
// interpreter, which stands above the console and uses its services).
#pragma once

namespace con {

// Returns 0 when the command did its work, -1 otherwise (SYSTEM gives 0 either
// way: it ran). An interrupt that ended the line's program is not in the
// answer: the interpreter runs its programs through run_host_program, where
// the console sees it itself.
using Interpreter = int (*)(const char* line);
void set_interpreter(Interpreter interpreter);

}  // namespace con
