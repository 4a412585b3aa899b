// The command line's common part: --help, --version, a wrong option, and
// writing the answers.
#pragma once

#include <string>

namespace app {

// As grep: 2 for a command line that cannot be used.
constexpr int EXIT_USAGE = 2;

struct Options {
    enum class Action { run, help, version, error } action = Action::run;
    std::string problem;    // for error: what is wrong, as the user typed it
    int first_operand = 1;  // index in argv of the first operand
};

// Reads -h/--help and -V/--version (help wins over version) and "--". With
// operands_end_options the first operand ends the options, so that what
// follows belongs to the operands whatever it looks like.
Options read_options(int argc, char** argv, bool operands_end_options);

// Writes text to the standard output; a full disk or a closed pipe is an
// error (said on standard error, EXIT_FAILURE), not a silent success.
int print(const char* program, const std::string& text);

// "program: problem" and the usage on standard error; EXIT_USAGE.
int usage_error(const char* program, const std::string& problem, const char* usage);

// The --version text: the program, the project's version, the licence.
std::string version_text(const char* program);

}  // namespace app
