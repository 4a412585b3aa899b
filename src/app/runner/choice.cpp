/*
 * Settles the kind of console from environment variables and the caller's on_terminal, and opens
 * nothing itself.
 */
#include "choice.h"

#include <cstdlib>
#include <string_view>

#include "backends.h"
#include "dos/path.h"

namespace app {

bool choose_console(bool on_terminal, ConsoleKind* kind, std::string* error) {
    const char* named = std::getenv("QX_CONSOLE");
    if (named && *named) {
        for (const ConsoleEntry& entry : consoles()) {
            if (entry.name == named) {
                *kind = entry.kind;
                return true;
            }
        }
        *error = "QX_CONSOLE must be terminal, window or headless, not " + std::string(named);
        // *kind keeps the caller's value here; only the message is set.
        return false;
    }
    // Tested before on_terminal, so a scripted run started from a shell stays headless.
    if (dos::is_set("QX_KEYS")) *kind = ConsoleKind::headless;
    else if (on_terminal) *kind = ConsoleKind::terminal;
    else if (dos::is_set("DISPLAY") || dos::is_set("WAYLAND_DISPLAY")) *kind = ConsoleKind::window;
    else *kind = ConsoleKind::terminal;
    return true;
}

}  // namespace app
