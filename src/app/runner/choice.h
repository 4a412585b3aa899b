// Which console a program starts on.
#pragma once

#include <string>

namespace app {

enum class ConsoleKind { terminal, window, headless };

// QX_CONSOLE (terminal, window or headless) when it is set; otherwise headless
// when QX_KEYS names a key script, the terminal when on_terminal (standard
// input and output are one), the window when there is a display, else the
// terminal (which then tells why it cannot start). False with a message for a
// value it does not know.
bool choose_console(bool on_terminal, ConsoleKind* kind, std::string* error);

}  // namespace app
