// Running a DOSBox call with its output in the log, and telling from how it
// ended whether it ran.
#pragma once

#include <string>
#include <vector>

#include "console/host_program.h"
#include "dos/dosbox_call.h"

namespace dos {

// How the program is started: with the terminal handed over by the console,
// or straight from a process that has none of its own.
using LoggedStart = con::ProgramEnd (*)(const con::ProgramRun& run);

// Runs call with DOSBox's own output in dosbox_log_path(), written afresh,
// and keeps in ended how it ended. Returns "" when DOSBox ran and ended well
// (or by the user's Ctrl+C or Ctrl+\), else why not, in one line.
std::string run_logged_dosbox(const DosboxSetup& setup, const DosboxCall& call, LoggedStart start,
                              con::ProgramEnd* ended = nullptr);

}  // namespace dos
