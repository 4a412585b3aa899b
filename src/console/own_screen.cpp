/*
 * Holds one process-wide flag, false until the setter changes it.
 */
#include "console/own_screen.h"

namespace con {

namespace {
bool g_own_screen = false;
}  // namespace

void set_own_screen(bool on) {
    g_own_screen = on;
}
bool own_screen() {
    return g_own_screen;
}

}  // namespace con
