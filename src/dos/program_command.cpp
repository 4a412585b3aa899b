#include <sys/stat.h>
#include <unistd.h>

#include "console/backend.h"
#include "dos/commands.h"
#include "dos/path.h"

namespace dos {

namespace {

bool runnable(const std::string& host) {
    struct stat st{};
    return stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(host.c_str(), X_OK) == 0;
}

// The host file a program name stands for: the name itself, or, when it has
// no extension, the name with .COM or .EXE, as DOS looks for them.
std::optional<std::string> find_program(const std::string& name) {
    std::vector<std::string> candidates{name};
    const auto last = name.find_last_of("\\/:");
    if (name.find('.', last == std::string::npos ? 0 : last + 1) == std::string::npos) {
        candidates.push_back(name + ".COM");
        candidates.push_back(name + ".EXE");
    }
    for (const std::string& candidate : candidates) {
        auto host = host_path(candidate);
        if (!host || !runnable(*host)) continue;
        // Without a slash the host would search its PATH instead.
        if (host->find('/') == std::string::npos) *host = "./" + *host;
        return host;
    }
    return std::nullopt;
}

}  // namespace

int run_program(const std::vector<std::string>& words) {
    const auto host = find_program(words.front());
    if (host) {
        std::vector<std::string> argv{*host};
        argv.insert(argv.end(), words.begin() + 1, words.end());
        if (con::run_host_program(argv)) return 0;
    }
    say("Bad command or file name\n");
    return -1;
}

}  // namespace dos
