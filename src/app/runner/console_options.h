// --window and --terminal: the console asked for on the command line, for
// the programs that show one.
#pragma once

#include <vector>

#include "command_line.h"

namespace app {

// own with the two options added.
std::vector<ProgramOption> with_console_options(std::vector<ProgramOption> own = {});

// The last of them given decides the console (ask_for_console); with none,
// the choice is the environment's. Whether one was given.
bool take_console_options(const CommandLine& line);

}  // namespace app
