// DOS programs run in DOSBox (the program named by QX_DOSBOX, default dosbox)
// with the interpreter's drives mounted at their letters.
#pragma once

#include <string>

#include "dos/dosbox_call.h"

namespace dos {

// The drives, the current directory and the emulator as the environment
// gives them: every QX_DRIVE_X naming an existing directory, and C: with its
// default.
DosboxSetup dosbox_setup();

// ${XDG_STATE_HOME:-$HOME/.local/state}/quarrix/dosbox.log; "" without either.
std::string dosbox_log_path();

// Runs the command line in DOSBox with the terminal handed over and DOSBox's
// own output in its log. When nothing could run, says why in one line and
// waits for a key. Returns 0 when DOSBox ran the line, -1 otherwise.
// host is the program's file: DOSBox runs it only under a DOS program's name.
int run_in_dosbox(const std::string& line, const std::string& host);

// The DOS prompt of qx-dos, for a process with no console of its own: DOSBox
// with the drives (see dosbox_prompt_call), its output in its log. Returns
// "" when DOSBox ran and ended well, else why not, in one line.
std::string run_dos_prompt(const std::string& line);

}  // namespace dos
