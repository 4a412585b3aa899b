// The pager's options as a user of less types them: -F, -i, -I,
// --match-case, -R, --follow, --mouse and the start commands +F, +G, +g, +NUMBER and
// +/TEXT, with the words of the environment variable VYK read before the
// command line (LESS is not read: its letters mean other things here).
#pragma once

#include <string>
#include <vector>

#include "app/runner/command_line.h"
#include "vyk/pager_settings.h"

namespace vykapp {

constexpr char VYK_VARIABLE[] = "VYK";

// text split into words as a shell splits them, quotes and backslashes
// honoured, nothing expanded: false, with the reason, for an open quote.
bool split_words(const std::string& text, std::vector<std::string>* words, std::string* problem);

// The command line read with the program's own options (`own`) and the
// pager's, after the words of vyk_words (VYK's value, or null): the options
// of both in that order, so the command line has the last word; the operands
// of the command line alone. The pager's options and start commands go into
// *settings and not into the result. A problem in VYK is told as
// "in VYK: ...".
app::CommandLine read_pager_command_line(int argc, char** argv, std::vector<app::ProgramOption> own,
                                         const char* vyk_words, vyk::PagerSettings* settings);

}  // namespace vykapp
