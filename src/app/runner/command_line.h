// The command line both programs read: -h/--help, -V/--version, "--", and
// operands; the messages are the program's own, whatever argv[0] is.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace app {

// As grep: 2 for a command line that cannot be used.
constexpr int EXIT_USAGE = 2;

// An option of the program's own besides -h and -V: a long name, the letter
// that stands for it (or a code above 255 for none), and whether it takes a
// value (--name=VALUE or --name VALUE).
struct ProgramOption {
    const char* long_name;
    int code;
    bool takes_value = false;
};

struct CommandLine {
    enum class Action { run, help, version, error } action = Action::run;
    std::vector<std::string> operands;
    // The program's own options as given, in order: code and value.
    std::vector<std::pair<int, std::string>> options;
    std::string problem;  // with Action::error
};

// Options anywhere before "--"; --help wins over --version.
CommandLine read_command_line(int argc, char** argv, const std::vector<ProgramOption>& own = {});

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
