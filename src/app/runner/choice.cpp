#include "choice.h"

#include <cstdlib>
#include <string_view>

namespace app {

namespace {

bool is_set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

bool choose_console(bool on_terminal, ConsoleKind* kind, std::string* error) {
    const char* named = std::getenv("QX_CONSOLE");
    if (named && *named) {
        const std::string_view v(named);
        if (v == "terminal") *kind = ConsoleKind::terminal;
        else if (v == "window") *kind = ConsoleKind::window;
        else if (v == "headless") *kind = ConsoleKind::headless;
        else {
            *error = "QX_CONSOLE must be terminal, window or headless, not " + std::string(v);
            return false;
        }
        return true;
    }
    if (is_set("QX_KEYS")) *kind = ConsoleKind::headless;
    else if (on_terminal) *kind = ConsoleKind::terminal;
    else if (is_set("DISPLAY") || is_set("WAYLAND_DISPLAY")) *kind = ConsoleKind::window;
    else *kind = ConsoleKind::terminal;
    return true;
}

}  // namespace app
