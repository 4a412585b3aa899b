#include <csignal>

#include "dos/dosbox.h"
#include "dos/dosbox_outcome.h"

namespace dos {

std::string run_dos_prompt(const std::string& line) {
    const DosboxSetup setup = dosbox_setup();
    const DosboxCall call = dosbox_prompt_call(setup, line);
    if (call.argv.empty()) return call.refusal;
    // Ctrl+C typed at the terminal is DOSBox's to take; this process stays
    // to say how DOSBox ended.
    struct sigaction ignore {}, old_int {}, old_quit {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGINT, &ignore, &old_int);
    sigaction(SIGQUIT, &ignore, &old_quit);
    const std::string why = run_logged_dosbox(setup, call, con::run_logged_program_alone);
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);
    return why;
}

}  // namespace dos
