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

// Runs the installation; the caller then ends the program with status 0.
void INSTALL();

}  // namespace qx
