// Whether the program takes the mouse wheel, a notch as a key of its own
// (key::WHEEL_UP, key::WHEEL_DOWN). The loader takes none: the notches a
// backend reads are then dropped before any reader sees them. A terminal is
// asked to report the mouse only on a request of its own, since its reports
// take the mouse from the user's selecting of text. Set before the console
// starts.
#pragma once

namespace con {

void set_wheel_keys(bool on);
bool wheel_keys();

void set_terminal_mouse(bool on);
bool terminal_mouse();

}  // namespace con
