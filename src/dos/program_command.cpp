#include "console/host_program.h"
#include "dos/commands.h"
#include "dos/dosbox.h"
#include "dos/path.h"
#include "dos/program_kind.h"

namespace dos {

namespace {

struct Program {
    std::string host;  // on an image: the DOS name
    ProgramKind kind;
};

// The host file a program name stands for: the name itself, or, when it has
// no extension, the name with .COM, .EXE or .BAT, as DOS looks for them; the
// first that is a program of either kind.
std::optional<Program> find_program(const std::string& name) {
    for (const std::string& candidate : program_names(name)) {
        if (const auto place = image_path(candidate)) {
            if (program_kind(*place) == ProgramKind::dos) return Program{candidate, ProgramKind::dos};
            continue;
        }
        const auto host = host_path(candidate);
        if (!host) continue;
        const ProgramKind kind = program_kind(*host);
        if (kind != ProgramKind::none) return Program{*host, kind};
    }
    return std::nullopt;
}

}  // namespace

int run_named_program(const std::vector<std::string>& words, const std::string& line) {
    const auto program = find_program(words.front());
    if (program && program->kind == ProgramKind::dos) return run_in_dosbox(line, program->host);
    if (program) {
        // Without a slash the host would search its PATH instead.
        std::vector<std::string> argv{program->host.find('/') == std::string::npos ? "./" + program->host
                                                                                    : program->host};
        argv.insert(argv.end(), words.begin() + 1, words.end());
        if (con::run_host_program({argv}).started) return 0;
    }
    say("Bad command or file name\n");
    return -1;
}

}  // namespace dos
