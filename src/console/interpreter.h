// What SYSTEM hands a command line to when COMSPEC is unset.
#pragma once

namespace con {

// Returns 0 when the command did its work, -1 otherwise (SYSTEM gives 0 either
// way: it ran).
using Interpreter = int (*)(const char* line);
void set_interpreter(Interpreter interpreter);

}  // namespace con
