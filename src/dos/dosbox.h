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

// "" when DOSBox, at the prompt's place, would find the program the line
// starts with (or the line starts none: its shell's own commands, a change
// of drive, the programs of its Z: drive); else, in one line, that it would
// not. Looked for as DOS does: the name, with .COM, .EXE or .BAT when it has
// no extension, in the current directory or where its path says.
std::string missing_program(const DosboxSetup& setup, const std::string& line);

// How the DOS prompt ended: failure is "" when DOSBox ran and ended well,
// else why not, in one line; interrupt is SIGINT or SIGQUIT when the user's
// Ctrl+C or Ctrl+\ ended DOSBox, else 0; no_program when the line's program
// was not found, and DOSBox not started.
struct PromptEnd {
    std::string failure;
    int interrupt = 0;
    bool no_program = false;
};

// The DOS prompt of qx-dos, for a process with no console of its own: DOSBox
// with the drives (see dosbox_prompt_call), its output in its log.
PromptEnd run_dos_prompt(const std::string& line);

}  // namespace dos
