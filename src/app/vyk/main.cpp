// The viewer on its own: vyk NAME views the first file NAME matches (N and P
// go through the others).
#include <cstdio>
#include <cstring>
#include <string>

#include "app/runner/command_line.h"
#include "app/runner/runner.h"
#include "app/runner/working_dir.h"
#include "dos/files.h"
#include "vyk/view.h"

namespace {

// As grep: 1 when nothing matches.
constexpr int EXIT_NO_MATCH = 1;

constexpr char USAGE[] =
    "Usage: vyk [OPTION]... [--] NAME\n"
    "View the first file NAME matches; the wildcards * and ? may stand in NAME,\n"
    "and N and P go to the next and the previous matching file.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the version and exit\n"
    "  --             take what follows as NAME, even when it starts with -\n"
    "\n"
    "Exit status: 0 when the viewer is left, 1 when no file matches NAME,\n"
    "2 for a wrong command line or no terminal to view on.\n"
    "See vyk(6) for the keys and the host settings.\n";

// The viewer's names are DOS names taken against the current directory (the
// "disk"); a host path from the root is viewed from its own directory.
std::string as_disk_name(const std::string& given) {
    if (given.empty() || given[0] != '/') return given;
    const std::size_t slash = given.rfind('/');
    if (!app::enter_directory(slash == 0 ? "/" : given.substr(0, slash))) return given;
    return given.substr(slash + 1);
}

bool matches_a_file(const char* name) {
    dos::ffblk found{};
    return dos::FINDFIRST(name, &found, 0) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const app::CommandLine line = app::read_command_line(argc, argv);
    if (const int status = app::answer_options("vyk", line, USAGE); status >= 0) return status;
    const std::size_t operands = line.operands.size();
    if (operands != 1 || line.operands[0].empty())
        return app::usage_error("vyk",
                                operands == 0  ? "no NAME to view"
                                : operands > 1 ? "only one NAME can be viewed"
                                               : "NAME is empty",
                                USAGE);
    const std::string& given = line.operands[0];
    const std::string name = as_disk_name(given);
    if (name.size() >= sizeof vyk::FILENAME) {
        std::fprintf(stderr, "vyk: name too long (at most %zu characters): %s\n", sizeof vyk::FILENAME - 1,
                     given.c_str());
        return EXIT_NO_MATCH;
    }
    if (name.empty() || !matches_a_file(name.c_str())) {
        std::fprintf(stderr, "vyk: no file matches %s\n", given.c_str());
        return EXIT_NO_MATCH;
    }
    return app::run_console_program("vyk", [&name] {
        std::memcpy(vyk::FILENAME, name.c_str(), name.size() + 1);
        vyk::VIEW();
        return 0;
    });
}
