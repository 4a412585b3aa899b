// A DOS prompt with the loader's drives: qx-dos [COMMAND LINE] starts DOSBox
// with them mounted and C: current, so that what the installer says to type
// can be typed; with a command line DOSBox runs it and exits.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/runner/command_line.h"
#include "app/runner/failure.h"
#include "dos/dosbox.h"
#include "dos/drives.h"

namespace {

// As a shell ends for a command it cannot find.
constexpr int EXIT_NO_PROGRAM = 127;

constexpr char kUsage[] =
    "Usage: qx-dos [OPTION]... [--] [COMMAND LINE]\n"
    "Start DOSBox at a DOS prompt with the Quarrix Loader's drives mounted at their\n"
    "letters: C: is ${XDG_DATA_HOME:-~/.local/share}/quarrix/drive_c, or QX_DRIVE_C,\n"
    "and each QX_DRIVE_X names another folder or a floppy image. The prompt is on\n"
    "C:, or in the directory qx-dos is started in when a drive holds it. With a\n"
    "COMMAND LINE, DOSBox runs it and exits.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the version and exit\n"
    "  --             take what follows as the command line, even when it starts with -\n"
    "\n"
    "Exit status: 0 when DOSBox ran and ended, 1 when an image drive cannot be read\n"
    "or DOSBox could not run or failed, 2 for a wrong command line, 127 when the\n"
    "command line's program is on none of the drives.\n"
    "See qx-dos(6) for the drives and the host settings.\n";

// The operands as one command line, a blank between each.
std::string joined(const std::vector<std::string>& words) {
    std::string line;
    for (std::size_t i = 0; i < words.size(); ++i) line += (i ? " " : "") + words[i];
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    const app::CommandLine line = app::read_command_line(argc, argv, {}, true);
    if (const int status = app::answer_options("qx-dos", line, kUsage); status >= 0) return status;
    // As the loader, nothing runs while a drive's image cannot be read.
    dos::PromptEnd end{dos::image_drives_problem()};
    if (end.failure.empty()) end = dos::run_dos_prompt(joined(line.operands));
    if (end.interrupt) {
        // Interrupted as DOSBox was, so that a shell or a script sees it.
        std::signal(end.interrupt, SIG_DFL);
        std::raise(end.interrupt);
    }
    if (end.failure.empty()) return EXIT_SUCCESS;
    return app::report_failure("qx-dos", end.failure, end.no_program ? EXIT_NO_PROGRAM : EXIT_FAILURE);
}
