/*
 * Makes one directory, checking the arguments before args[0] is read and write protection before
 * the path is resolved; mkdir runs last, and any failure returns -1.
 */
#include <sys/stat.h>

#include "dos/commands.h"
#include "dos/drives.h"

namespace dos {

int run_md(const std::vector<std::string>& args) {
    if (!arguments_fit(args, 1)) return -1;
    if (const std::string why = write_protected(args[0]); !why.empty()) {
        say("Unable to create directory - " + why + "\n");
        return -1;
    }
    const auto host = resolve_or_say(args[0]);
    if (!host) return -1;
    if (mkdir(host->c_str(), 0777) != 0) {
        say("Unable to create directory\n");
        return -1;
    }
    return 0;
}

}  // namespace dos
