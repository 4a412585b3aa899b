/*
 * Settles which console a run gets by trying sources in order: the command line's request kept in
 * g_asked, then QX_CONSOLE matched against the table of consoles, then the process's surroundings.
 * The request must therefore be stored before the choice is made.
 */
#include "choice.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string_view>

#include "backends.h"
#include "os/environment.h"

namespace app {

namespace {

std::optional<ConsoleKind> g_asked;

bool has_controlling_terminal() {
    // /dev/tty opens only for a process with a controlling terminal, even when its standard
    // streams are redirected.
    const int tty = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (tty < 0) return false;
    close(tty);
    return true;
}

}  // namespace

Surroundings surroundings() {
    return {isatty(STDIN_FILENO) && isatty(STDOUT_FILENO), has_controlling_terminal()};
}

void ask_for_console(ConsoleKind kind) { g_asked = kind; }

bool choose_console(Surroundings around, ConsoleKind* kind, std::string* error) {
    if (g_asked) {
        *kind = *g_asked;
        return true;
    }
    if (const char* named = os::setting("QX_CONSOLE")) {
        for (const ConsoleEntry& entry : consoles()) {
            if (entry.name == named) {
                *kind = entry.kind;
                return true;
            }
        }
        *error = "QX_CONSOLE must be terminal, window or headless, not " + std::string(named);
        return false;
    }
    const bool display = os::is_set("DISPLAY") || os::is_set("WAYLAND_DISPLAY");
    // A key script wins even on a terminal.
    if (os::is_set("QX_KEYS")) *kind = ConsoleKind::headless;
    else if (around.on_terminal) *kind = ConsoleKind::terminal;
    else if (display && !around.controlling_terminal) *kind = ConsoleKind::window;
    else *kind = ConsoleKind::terminal;
    return true;
}

bool window_would_be_chosen() {
    ConsoleKind kind = ConsoleKind::terminal;
    std::string unused;
    // A wrong QX_CONSOLE counts as no window, and its message is dropped here.
    return choose_console(surroundings(), &kind, &unused) && kind == ConsoleKind::window;
}

}  // namespace app
