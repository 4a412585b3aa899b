/*
 * Appends two long options to a program's own list and, once the line is parsed, turns each one
 * found among its options into an ask_for_console call.
 */
#include "console_options.h"

#include "choice.h"

namespace app {

namespace {

// Above the programs' own codes for options without a letter.
constexpr int OPTION_WINDOW = 0x200;
constexpr int OPTION_TERMINAL = 0x201;

}  // namespace

std::vector<ProgramOption> with_console_options(std::vector<ProgramOption> own) {
    own.push_back({"window", OPTION_WINDOW});
    own.push_back({"terminal", OPTION_TERMINAL});
    return own;
}

bool take_console_options(const CommandLine& line) {
    bool given = false;
    for (const auto& [code, value] : line.options) {
        // The program's own options arrive in the same list and are left for it to read.
        if (code != OPTION_WINDOW && code != OPTION_TERMINAL) continue;
        ask_for_console(code == OPTION_WINDOW ? ConsoleKind::window : ConsoleKind::terminal);
        given = true;
    }
    return given;
}

}  // namespace app
