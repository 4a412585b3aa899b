// The viewer on its own: vyk NAME views the first file NAME matches (N and P
// go through the others). The one place where a command line is read.
#include <getopt.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/runner/runner.h"
#include "dos/files.h"
#include "vyk/view.h"

namespace {

// As grep: 1 when nothing matches, 2 for a command line that cannot be used.
constexpr int EXIT_NO_MATCH = 1;
constexpr int EXIT_USAGE = 2;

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

constexpr char kVersion[] =
    "vyk (Quarrix Loader) " QX_VERSION "\n"
    "Copyright (c) 2026 The Quarrix Loader developers.\n"
    "License MIT: <https://opensource.org/licenses/MIT>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

int usage_error(const std::string& problem) {
    std::fprintf(stderr, "vyk: %s\n%s", problem.c_str(), kUsage);
    return EXIT_USAGE;
}

// A full disk or a closed pipe is an error, not a silent success.
int print(const char* text) {
    if (std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0) return EXIT_SUCCESS;
    std::fprintf(stderr, "vyk: cannot write to the standard output: %s\n", std::strerror(errno));
    return EXIT_FAILURE;
}

// What the options ask for; name is the one operand when the viewer runs.
struct CommandLine {
    enum class Action { view, help, version, error } action = Action::view;
    const char* name = nullptr;
    std::string problem;
};

CommandLine read_command_line(int argc, char** argv) {
    static const option kLong[] = {
        {"help", no_argument, nullptr, 'h'}, {"version", no_argument, nullptr, 'V'}, {nullptr, 0, nullptr, 0}};
    CommandLine line;
    opterr = 0;  // the messages are our own, named "vyk" whatever argv[0] is
    for (int c; (c = getopt_long(argc, argv, "hV", kLong, nullptr)) != -1;) {
        if (c == 'h') {
            line.action = CommandLine::Action::help;
        } else if (c == 'V') {
            if (line.action != CommandLine::Action::help) line.action = CommandLine::Action::version;
        } else {
            // A short option is named by its letter; a long one (also a known
            // one given an argument) by the word as typed.
            const bool short_option = optopt && optopt != 'h' && optopt != 'V';
            line.action = CommandLine::Action::error;
            line.problem = short_option ? std::string("invalid option -") + static_cast<char>(optopt)
                                        : std::string("invalid option ") + argv[optind - 1];
            return line;
        }
    }
    if (line.action != CommandLine::Action::view) return line;
    const int operands = argc - optind;
    if (operands != 1 || argv[optind][0] == '\0') {
        line.action = CommandLine::Action::error;
        line.problem = operands == 0 ? "no NAME to view" : operands > 1 ? "only one NAME can be viewed" : "NAME is empty";
        return line;
    }
    line.name = argv[optind];
    return line;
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
    const CommandLine line = read_command_line(argc, argv);
    switch (line.action) {
    case CommandLine::Action::help: return print(kUsage);
    case CommandLine::Action::version: return print(kVersion);
    case CommandLine::Action::error: return usage_error(line.problem);
    case CommandLine::Action::view: break;
    }
    const std::string name = as_disk_name(line.name);
    if (name.size() >= sizeof vyk::FILENAME) {
        std::fprintf(stderr, "vyk: name too long (at most %zu characters): %s\n", sizeof vyk::FILENAME - 1, line.name);
        return EXIT_NO_MATCH;
    }
    if (name.empty() || !matches_a_file(name.c_str())) {
        std::fprintf(stderr, "vyk: no file matches %s\n", line.name);
        return EXIT_NO_MATCH;
    }
    return app::run_console_program("vyk", [&name] {
        std::memcpy(vyk::FILENAME, name.c_str(), name.size() + 1);
        vyk::VIEW();
        return 0;
    });
}
