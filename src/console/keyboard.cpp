// The BIOS keyboard services and DOS console input on top of the backend's
// enhanced key codes.
#include "console_internal.h"
#include "keys.h"
#include "mouse.h"
#include "text_mode.h"

namespace con {

namespace {

// GETCH hands out an extended key in two reads: 0, then this scan code.
int g_pending_scan = -1;

// A notch of the wheel is a key only to a program that takes the wheel.
bool unwanted(std::uint16_t k) { return key::is_wheel(k) && !wheel_keys(); }

// A key from the backend. With it the screen takes a new size; a screen of
// the PC's own size has no use for the key.
std::optional<std::uint16_t> take_key(bool wait) {
    for (;;) {
        const auto k = backend()->read_key(model(), wait);
        if (k && unwanted(*k)) continue;
        if (k != key::RESIZE) return k;
        if (screen_sized_by_backend()) {
            take_backend_size();
            return k;
        }
    }
}

// Function 00h skips the keys it does not know; they are taken and dropped.
std::uint16_t read_standard() {
    for (;;) {
        const std::uint16_t k = *take_key(true);
        if (auto s = key::standard_form(k)) return *s;
    }
}

bool standard_key_waiting() {
    for (;;) {
        const auto k = backend()->peek_key(model());
        if (!k) return false;
        if (key::standard_form(*k) && !unwanted(*k) && (*k != key::RESIZE || screen_sized_by_backend())) return true;
        backend()->read_key(model(), false);
    }
}

}  // namespace

void reset_keyboard() { g_pending_scan = -1; }

std::uint16_t read_enhanced_key() { return *take_key(true); }

std::optional<std::uint16_t> peek_enhanced_key() {
    for (;;) {
        const auto k = backend()->peek_key(model());
        if (!k || !unwanted(*k)) return k;
        backend()->read_key(model(), false);
    }
}

int BIOSKEY(int cmd) {
    switch (cmd) {
        case 0: return read_standard();
        case 1: {
            if (!standard_key_waiting()) return 0;
            return *key::standard_form(*backend()->peek_key(model()));
        }
        case 2: return KEYBOARD_FLAGS().load();
        default: return 0;
    }
}

int _BIOS_KEYBRD(int cmd) { return BIOSKEY(cmd); }

int GETCH() {
    if (g_pending_scan >= 0) {
        const int s = g_pending_scan;
        g_pending_scan = -1;
        return s;
    }
    const std::uint16_t k = read_standard();
    const int ch = k & 0xFF;
    if (ch == 0) g_pending_scan = k >> 8;
    return ch;
}

int KBHIT() { return g_pending_scan >= 0 || standard_key_waiting() ? 1 : 0; }

}  // namespace con
