// Which console a program starts on.
#pragma once

#include <string>

namespace app {

enum class ConsoleKind { terminal, window, headless };

// What the process starts with, as choose_console weighs it.
struct Surroundings {
    bool on_terminal = false;           // standard input and output are one terminal
    bool controlling_terminal = false;  // started from one, whatever its output goes to
};

// The process's own.
Surroundings surroundings();

// The console the command line asks for (--window, --terminal); it goes
// before QX_CONSOLE.
void ask_for_console(ConsoleKind kind);

// The console asked for on the command line, else QX_CONSOLE (terminal,
// window or headless) when it is set; otherwise headless when QX_KEYS names a
// key script, the terminal when on one, the window when there is a display
// and no terminal at all (a script started from a terminal with its output in
// files gets none), else the terminal (which then tells why it cannot start).
// False with a message for a value it does not know.
bool choose_console(Surroundings around, ConsoleKind* kind, std::string* error);

// Whether a window is the console, or would be, had the program started one.
bool window_would_be_chosen();

}  // namespace app
