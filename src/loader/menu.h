// The loader: title screen and the three-entry menu.
#pragma once

namespace qx {

// The program's entry point; returns the exit status.
int MAIN();
// Starts the menu afresh (selection 1, README.DOC, title screen) and runs it
// until the program ends; the game and the viewer come back into it.
int MAINLOOP();
void DRAW_SCREEN1();

}  // namespace qx
