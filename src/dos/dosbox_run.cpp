#include "console/host_program.h"
#include "console/console.h"
#include "dos/commands.h"
#include "dos/dosbox.h"
#include "dos/dosbox_outcome.h"
#include "dos/program_kind.h"
#include "os/paths.h"

namespace dos {

namespace {

// The menu would cover the message at once; the cause is on the host, so the
// user gets to read it.
void say_and_wait(const std::string& message) {
    say(message + "\n");
    say("Press any key to continue . . .\n");
    con::BIOSKEY(0);
}

}  // namespace

int run_in_dosbox(const std::string& line, const std::string& host) {
    if (!has_dos_extension(host)) {
        // DOSBox would look for it under those names and end as if it ran.
        say_and_wait("DOSBox runs only .COM, .EXE and .BAT files: give " + os::base_name(host) +
                     " such a name");
        return -1;
    }
    const DosboxSetup setup = dosbox_setup();
    const DosboxCall call = dosbox_call(setup, line);
    if (call.argv.empty()) {
        say_and_wait(call.refusal);
        return -1;
    }
    const std::string why = run_logged_dosbox(setup, call, con::run_host_program);
    if (why.empty()) return 0;
    say_and_wait(why);
    return -1;
}

}  // namespace dos
