// The viewer on its own: vyk NAME... views the files named, in order (N and P
// go through them); a name that names no file is taken as a DOS name, whose
// wildcard matches are viewed in its place.
#include <cstdio>
#include <string>

#include "app/runner/command_line.h"
#include "app/runner/runner.h"
#include "console/own_screen.h"
#include "names.h"
#include "vyk/view.h"

namespace {

// As grep: 1 when nothing matches.
constexpr int EXIT_NO_MATCH = 1;

constexpr char kUsage[] =
    "Usage: vyk [OPTION]... [--] NAME...\n"
    "View the files named, one after the other: N and P go to the next and the\n"
    "previous one. A NAME that names no file is looked up as a DOS name: any\n"
    "case, '\\' between folders, and the wildcards * and ?, whose matches are\n"
    "all viewed.\n"
    "\n"
    "  -X, --keep-screen  leave the viewer's last screen in the terminal; without\n"
    "                     it the screen from before comes back on leaving\n"
    "  -h, --help         show this help and exit\n"
    "  -V, --version      show the version and exit\n"
    "  --                 take what follows as NAMEs, even when they start with -\n"
    "\n"
    "Exit status: 0 when the viewer is left, 1 when a NAME gave no file to view\n"
    "(none matches it, or it is a directory), 2 for a wrong command line or no\n"
    "terminal to view on.\n"
    "See vyk(6) for the keys and the host settings.\n";

}  // namespace

int main(int argc, char** argv) {
    const app::CommandLine line = app::read_command_line(argc, argv, {{"keep-screen", 'X'}});
    if (const int status = app::answer_options("vyk", line, kUsage); status >= 0) return status;
    if (line.operands.empty()) return app::usage_error("vyk", "no NAME to view", kUsage);
    for (const std::string& name : line.operands)
        if (name.empty()) return app::usage_error("vyk", "NAME is empty", kUsage);

    vykapp::NamedFiles named = vykapp::resolve_names(line.operands);
    for (const std::string& problem : named.problems) std::fprintf(stderr, "%s\n", problem.c_str());
    const int status = named.problems.empty() ? 0 : EXIT_NO_MATCH;
    if (named.files.empty()) return status;
    vyk::NAMED_FILES = std::move(named.files);
    bool keep_screen = false;
    for (const auto& [code, value] : line.options) keep_screen = keep_screen || code == 'X';
    con::set_own_screen(!keep_screen);
    return app::run_console_program("vyk", [status] {
        vyk::VIEW();
        return status;
    });
}
