/*
 * Helpers the commands share to check arguments and turn DOS paths into host paths. Each check
 * prints its own reason through say before it fails, so a caller only has to return -1.
 */
#include "dos/commands.h"

#include <sys/stat.h>

#include "console/console.h"
#include "dos/interpreter.h"
#include "dos/path.h"

namespace dos {

void say(const std::string& text) { con::STDOUT_WRITE(text.c_str()); }

bool arguments_fit(const std::vector<std::string>& args, std::size_t most) {
    if (args.empty()) {
        say("Required parameter missing\n");
        return false;
    }
    if (args.size() > most) {
        // args[most] is the first surplus argument: with most = 2 and three arguments, the third
        // is named.
        say("Too many parameters - " + args[most] + "\n");
        return false;
    }
    return true;
}

std::optional<std::string> resolve_or_say(std::string_view dos_path) {
    // A drive whose directory is missing is no drive at all.
    bool drive_ok = true;
    // A path without a letter skips this check and goes straight to host_path.
    if (dos_path.size() >= 2 && dos_path[1] == ':') {
        const auto root = drive_root(dos_path[0]);
        struct stat st{};
        drive_ok = root && stat(root->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    auto host = drive_ok ? host_path(dos_path) : std::nullopt;
    if (!host) say(std::string(INVALID_DRIVE) + "\n");
    return host;
}

}  // namespace dos
