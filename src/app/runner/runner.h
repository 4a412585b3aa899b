// Starting and ending the console around a program's body.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace app {

// Exit status when a headless key script ends while the program waits for a key.
constexpr int EXIT_KEYS_RAN_OUT = 3;
// Exit status when the console cannot be started.
constexpr int EXIT_NO_CONSOLE = 2;
// Exit status when the system has no memory or thread left to give.
constexpr int EXIT_NO_RESOURCES = 1;

// Attaches the backend the environment asks for (see choose_console), runs
// body and ends the console on every way out. Returns body's status, or one of the statuses above.
// In a window, the failures told already on standard error (told, each
// without the program's name) are on its screen before body starts, as DOS
// would have left them there.
int run_console_program(const char* program, const std::function<int()>& body,
                        const std::vector<std::string>& told = {});

}  // namespace app
