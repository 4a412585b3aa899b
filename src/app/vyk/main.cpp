// The viewer on its own: vyk NAME views the first file NAME matches (N and P
// go through the others). The one place where a command line is read.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/cli/options.h"
#include "app/runner/runner.h"
#include "dos/files.h"
#include "vyk/view.h"

namespace {

// As grep: 1 when nothing matches.
constexpr int EXIT_NO_MATCH = 1;

constexpr char kUsage[] =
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
    "See vyk(1) for the keys and the host settings.\n";

// The one NAME to view, or what is wrong with the operands.
const char* one_name(int argc, char** argv, app::Options& options) {
    const int operands = argc - options.first_operand;
    if (operands == 1 && argv[options.first_operand][0] != '\0') return argv[options.first_operand];
    options.action = app::Options::Action::error;
    options.problem = operands == 0 ? "no NAME to view" : operands > 1 ? "only one NAME can be viewed" : "NAME is empty";
    return nullptr;
}

// A relative path in the environment keeps naming the same file after the
// current directory changes.
void anchor_env_path(const char* var, const std::string& cwd) {
    const char* value = std::getenv(var);
    if (value && *value && *value != '/') setenv(var, (cwd + "/" + value).c_str(), 1);
}

// The viewer's names are DOS names taken against the current directory (the
// "disk"); a host path from the root is viewed from its own directory.
std::string as_disk_name(const char* name) {
    const std::string given(name);
    if (given.empty() || given[0] != '/') return given;
    const std::size_t slash = given.rfind('/');
    const std::string dir = slash == 0 ? "/" : given.substr(0, slash);
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return given;
    if (chdir(dir.c_str()) != 0) return given;
    anchor_env_path("QX_KEYS", cwd);
    anchor_env_path("QX_SCREEN_OUT", cwd);
    anchor_env_path("QX_SCREEN_RECORD", cwd);
    return given.substr(slash + 1);
}

bool matches_a_file(const char* name) {
    dos::ffblk found{};
    return dos::FINDFIRST(name, &found, 0) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    app::Options options = app::read_options(argc, argv, false);
    const char* given = options.action == app::Options::Action::run ? one_name(argc, argv, options) : nullptr;
    switch (options.action) {
    case app::Options::Action::help: return app::print("vyk", kUsage);
    case app::Options::Action::version: return app::print("vyk", app::version_text("vyk"));
    case app::Options::Action::error: return app::usage_error("vyk", options.problem, kUsage);
    case app::Options::Action::run: break;
    }
    const std::string name = as_disk_name(given);
    if (name.size() >= sizeof vyk::FILENAME) {
        std::fprintf(stderr, "vyk: name too long (at most %zu characters): %s\n", sizeof vyk::FILENAME - 1, given);
        return EXIT_NO_MATCH;
    }
    if (name.empty() || !matches_a_file(name.c_str())) {
        std::fprintf(stderr, "vyk: no file matches %s\n", given);
        return EXIT_NO_MATCH;
    }
    return app::run_console_program("vyk", [&name] {
        std::memcpy(vyk::FILENAME, name.c_str(), name.size() + 1);
        vyk::VIEW();
        return 0;
    });
}
