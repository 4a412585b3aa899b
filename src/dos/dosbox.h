// DOS programs run in DOSBox (the program named by QX_DOSBOX, default dosbox)
// with the interpreter's drives mounted at their letters.
#pragma once

#include <string>

#include "dos/dosbox_call.h"

namespace dos {

// The drives, the disk and the emulator as the environment gives them: every
// QX_DRIVE_X naming an existing directory or a floppy image, C: with its
// default, and the disk (the current directory, or the image made the disk).
// An image is mounted from its working copy, made here at its first use.
DosboxSetup dosbox_setup();

// ${XDG_STATE_HOME:-$HOME/.local/state}/quarrix/dosbox.log; "" without either.
std::string dosbox_log_path();

// Runs the command line in DOSBox with the terminal handed over and DOSBox's
// own output in its log. When nothing could run, says why in one line and
// waits for a key. Returns 0 when DOSBox ran the line, -1 otherwise.
// host is the program's file: DOSBox runs it only under a DOS program's name.
int run_in_dosbox(const std::string& line, const std::string& host);

}  // namespace dos
