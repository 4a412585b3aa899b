#include "choice.h"

#include <string_view>

#include "backends.h"
#include "os/environment.h"

namespace app {

bool choose_console(bool on_terminal, ConsoleKind* kind, std::string* error) {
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
    if (os::is_set("QX_KEYS")) *kind = ConsoleKind::headless;
    else if (on_terminal) *kind = ConsoleKind::terminal;
    else if (os::is_set("DISPLAY") || os::is_set("WAYLAND_DISPLAY")) *kind = ConsoleKind::window;
    else *kind = ConsoleKind::terminal;
    return true;
}

}  // namespace app
