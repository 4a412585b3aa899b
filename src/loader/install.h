// The installer: asks for a target path, has the command interpreter make the
// directory and copy the game's program and README.DOC into it, and prints
// how to start the game from there.
#pragma once

#include <array>

namespace qx {

// The target path, edited in place; set to "C:\QUARRX" each time.
extern std::array<char, 80> INSTALL_PATH;
// One command line at a time, formatted with the path.
extern std::array<char, 101> command;

// Runs the installation; the caller then ends the program with the status
// returned: 0, or 1 when the path is on a drive that cannot be written (a
// floppy image), said in one line and nothing run.
int INSTALL();

}  // namespace qx
