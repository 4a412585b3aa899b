/*
 * Keeps two independent switches for the whole process, both off until set, with no locking around
 * them.
 */
#include "console/mouse.h"

namespace con {

namespace {
bool g_wheel_keys = false;
bool g_terminal_mouse = false;
}  // namespace

void set_wheel_keys(bool on) { g_wheel_keys = on; }
bool wheel_keys() { return g_wheel_keys; }

void set_terminal_mouse(bool on) { g_terminal_mouse = on; }
bool terminal_mouse() { return g_terminal_mouse; }

}  // namespace con
