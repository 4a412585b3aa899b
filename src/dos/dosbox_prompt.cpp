#include <csignal>
#include <utility>

#include "dos/dosbox.h"
#include "dos/dosbox_outcome.h"

namespace dos {

PromptEnd run_dos_prompt(const std::string& line) {
    const DosboxSetup setup = dosbox_setup();
    if (std::string missing = missing_program(setup, line); !missing.empty()) return {std::move(missing), 0, true};
    const DosboxCall call = dosbox_prompt_call(setup, line);
    if (call.argv.empty()) return {call.refusal};
    // Ctrl+C typed at the terminal is DOSBox's to take; this process stays
    // to say how DOSBox ended.
    struct sigaction ignore {}, old_int {}, old_quit {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGINT, &ignore, &old_int);
    sigaction(SIGQUIT, &ignore, &old_quit);
    con::ProgramEnd ended;
    PromptEnd end{run_logged_dosbox(setup, call, con::run_host_program_alone, &ended)};
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);
    end.interrupt = con::interrupt_of(ended);
    return end;
}

}  // namespace dos
