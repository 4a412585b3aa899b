/*
 * Turns argv into one Options value by way of getopt_long, and writes the texts a program answers
 * with. Parsing itself prints nothing: a wrong option comes back as an action and a problem text,
 * which the caller can hand to usage_error. The two functions that write return an exit status, so
 * a caller can return their result directly.
 */
#include "app/cli/options.h"

#include <getopt.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace app {

Options read_options(int argc, char** argv, bool operands_end_options) {
    static const option kLong[] = {
        {"help", no_argument, nullptr, 'h'}, {"version", no_argument, nullptr, 'V'}, {nullptr, 0, nullptr, 0}};
    Options options;
    opterr = 0;  // the messages are our own, named by the program whatever argv[0] is
    // getopt keeps its place in globals; starting again at 1 lets a second call read another argv.
    optind = 1;
    // The leading + stops at the first operand. Without it glibc moves operands behind the
    // options, reordering argv itself.
    for (int c; (c = getopt_long(argc, argv, operands_end_options ? "+hV" : "hV", kLong, nullptr)) != -1;) {
        if (c == 'h') {
            options.action = Options::Action::help;
        } else if (c == 'V') {
            if (options.action != Options::Action::help) options.action = Options::Action::version;
        } else {
            // A short option is named by its letter; a long one (also a known
            // one given an argument) by the word as typed.
            const bool short_option = optopt && optopt != 'h' && optopt != 'V';
            options.action = Options::Action::error;
            // For -x optopt is 'x', giving "invalid option -x". For --help=1 it is 'h', and for an
            // unknown long word 0, so both take the word getopt has just stepped past.
            options.problem = short_option ? std::string("invalid option -") + static_cast<char>(optopt)
                                           : std::string("invalid option ") + argv[optind - 1];
            return options;
        }
    }
    options.first_operand = optind;
    return options;
}

int print(const char* program, const std::string& text) {
    // fputs may only fill the buffer, so a full disk can first show at the flush.
    if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return EXIT_SUCCESS;
    std::fprintf(stderr, "%s: cannot write to the standard output: %s\n", program, std::strerror(errno));
    return EXIT_FAILURE;
}

int usage_error(const char* program, const std::string& problem, const char* usage) {
    std::fprintf(stderr, "%s: %s\n%s", program, problem.c_str(), usage);
    return EXIT_USAGE;
}

std::string version_text(const char* program) {
    return std::string(program) +
           " (Quarrix Loader) " QX_VERSION "\n"
           "Copyright (c) 2026 The Quarrix Loader developers.\n"
           "License MIT: <https://opensource.org/licenses/MIT>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace app
