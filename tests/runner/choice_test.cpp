// Which console a program starts on, from QX_CONSOLE, QX_KEYS, the terminal
// and the display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/runner/choice.h"

namespace {

using app::ConsoleKind;

// Runs app::choose_console over a table of environments and terminal states, comparing the kind it
// picks or the error it gives. The rows fix an order of precedence: a nonempty QX_CONSOLE decides,
// then a key script means headless, then being on a terminal means the terminal. Otherwise a
// display brings a window, unless there is a controlling terminal, and with no display the
// terminal is chosen.
struct Case {
    const char* console;
    const char* keys;
    const char* display;
    const char* wayland;
    bool on_terminal;
    bool controlling_terminal;
    std::optional<ConsoleKind> kind;  // nullopt: refused
};

// Null and "" are different inputs: null removes the variable, "" leaves it set but empty. The
// table uses both, and expects an empty QX_CONSOLE or DISPLAY to act as if unset.
void set(const char* name, const char* value) {
    if (value) setenv(name, value, 1);
    else unsetenv(name);
}

TEST(ConsoleChoice, SettingFirstThenKeysTerminalAndDisplay) {
    const Case cases[] = {
        {"terminal", nullptr, ":0", nullptr, false, false, ConsoleKind::terminal},
        {"window", "keys.txt", nullptr, nullptr, true, true, ConsoleKind::window},
        {"headless", nullptr, nullptr, nullptr, true, true, ConsoleKind::headless},
        {"tty", nullptr, nullptr, nullptr, true, true, std::nullopt},
        {nullptr, "keys.txt", ":0", nullptr, true, true, ConsoleKind::headless},
        {"", nullptr, ":0", nullptr, true, true, ConsoleKind::terminal},
        {nullptr, nullptr, ":0", nullptr, false, false, ConsoleKind::window},
        {nullptr, nullptr, nullptr, "wayland-0", false, false, ConsoleKind::window},
        {nullptr, nullptr, "", nullptr, false, false, ConsoleKind::terminal},  // the terminal says why it cannot
        // A script started from a terminal, its output in files: no window comes up.
        {nullptr, nullptr, ":0", nullptr, false, true, ConsoleKind::terminal},
    };
    // Each row sets or unsets all four variables, so nothing carries over from the row before or
    // from the caller's environment.
    for (const Case& c : cases) {
        set("QX_CONSOLE", c.console);
        set("QX_KEYS", c.keys);
        set("DISPLAY", c.display);
        set("WAYLAND_DISPLAY", c.wayland);
        ConsoleKind kind = ConsoleKind::headless;
        std::string error;
        const bool ok = app::choose_console({c.on_terminal, c.controlling_terminal}, &kind, &error);
        const std::string name = std::string(c.console ? c.console : "(unset)") + (c.on_terminal ? " on a tty" : "") +
                                 (c.controlling_terminal ? " from a tty" : "");
        // Only "tty" expects a refusal; its error has to list the accepted names.
        EXPECT_EQ(ok, c.kind.has_value()) << name;
        if (ok) EXPECT_EQ(kind, *c.kind) << name;
        else EXPECT_NE(error.find("terminal, window or headless"), std::string::npos) << error;
    }
    for (const char* name : {"QX_CONSOLE", "QX_KEYS", "DISPLAY", "WAYLAND_DISPLAY"}) unsetenv(name);
}

}  // namespace
