#include "command_line.h"

#include <getopt.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "os/descriptors.h"

namespace app {

CommandLine read_command_line(int argc, char** argv, const std::vector<ProgramOption>& own,
                              bool operands_end_options) {
    // Every program reads its command line first: before it opens anything.
    os::keep_standard_descriptors_open();
    std::vector<option> longs{{"help", no_argument, nullptr, 'h'}, {"version", no_argument, nullptr, 'V'}};
    std::string shorts = operands_end_options ? "+hV" : "hV";
    for (const ProgramOption& o : own) {
        longs.push_back({o.long_name, o.takes_value ? required_argument : no_argument, nullptr, o.code});
        if (o.code < 256) shorts += std::string(1, static_cast<char>(o.code)) + (o.takes_value ? ":" : "");
    }
    longs.push_back({nullptr, 0, nullptr, 0});
    const auto is_own = [&own](int c) {
        for (const ProgramOption& o : own)
            if (o.code == c) return true;
        return false;
    };
    CommandLine line;
    opterr = 0;
    // 0, not 1: glibc then forgets a cluster of letters left half read by
    // an earlier call that stopped at a wrong one.
    optind = 0;
    for (int c; (c = getopt_long(argc, argv, shorts.c_str(), longs.data(), nullptr)) != -1;) {
        if (c == 'h') {
            line.action = CommandLine::Action::help;
        } else if (c == 'V') {
            if (line.action != CommandLine::Action::help) line.action = CommandLine::Action::version;
        } else if (c != '?' && c != ':' && is_own(c)) {
            line.options.emplace_back(c, optarg ? optarg : "");
        } else {
            // A short option is named by its letter; a long one (also a known
            // one given an argument) by the word as typed.
            const bool short_option =
                optopt > 0 && optopt < 256 && shorts.find(static_cast<char>(optopt)) == std::string::npos;
            line.action = CommandLine::Action::error;
            line.problem = short_option ? std::string("invalid option -") + static_cast<char>(optopt)
                                        : std::string("invalid option ") + argv[optind - 1];
            return line;
        }
    }
    for (int i = optind; i < argc; ++i) line.operands.emplace_back(argv[i]);
    return line;
}

// A full disk or a closed pipe is an error, not a silent success.
int print(const char* program, const std::string& text) {
    // fputs may only fill the buffer; the flush brings out a write error while it can still change
    // the exit status.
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

int answer_options(const char* program, const CommandLine& line, const char* usage) {
    switch (line.action) {
    case CommandLine::Action::help: return print(program, usage);
    case CommandLine::Action::version: return print(program, version_text(program));
    case CommandLine::Action::error: return usage_error(program, line.problem, usage);
    case CommandLine::Action::run: break;
    }
    // No exit status is negative, so -1 cannot be mistaken for one.
    return -1;
}

}  // namespace app
