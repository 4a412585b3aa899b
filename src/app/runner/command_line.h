// The command line both programs read: -h/--help, -V/--version, "--", and
// operands; the messages are the program's own, whatever argv[0] is.
#pragma once

#include <string>
#include <vector>

namespace app {

// As grep: 2 for a command line that cannot be used.
constexpr int EXIT_USAGE = 2;

struct CommandLine {
    enum class Action { run, help, version, error } action = Action::run;
    std::vector<std::string> operands;
    std::string problem;  // with Action::error
};

// Options anywhere before "--"; --help wins over --version.
CommandLine read_command_line(int argc, char** argv);

// The exit status once --help, --version or a wrong option is answered
// (usage and version to standard output, the problem to standard error);
// -1 when the program is to run.
int answer_options(const char* program, const CommandLine& line, const char* usage);

// Writes text to standard output: 0, or 1 after saying why it could not.
int print(const char* program, const std::string& text);

// "program: problem", then the usage, on standard error; EXIT_USAGE.
int usage_error(const char* program, const std::string& problem, const char* usage);

// "program (Quarrix Loader) VERSION" and the licence lines.
std::string version_text(const char* program);

}  // namespace app
