// Whether the program pages on a screen of its own: a terminal that has an
// alternate screen then shows the program there, and the user's screen comes
// back whole when it ends. Off, the program's last screen stays, as a DOS
// program's did. Set before the console starts.
#pragma once

namespace con {

void set_own_screen(bool on);
bool own_screen();

}  // namespace con
