// The viewer on its own: vyk NAME views the first file NAME matches (N and P
// go through the others). The one place where a command line is read.
#include <cstdio>
#include <cstring>

#include "app/runner/runner.h"
#include "dos/files.h"
#include "vyk/view.h"

namespace {

constexpr int EXIT_USAGE = 1;

bool matches_a_file(const char* name) {
    dos::ffblk found{};
    return dos::FINDFIRST(name, &found, 0) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '\0') {
        std::fprintf(stderr, "usage: vyk NAME  (wildcards * and ? allowed)\n");
        return EXIT_USAGE;
    }
    const char* name = argv[1];
    if (std::strlen(name) >= sizeof vyk::FILENAME) {
        std::fprintf(stderr, "vyk: name too long (at most %zu characters): %s\n", sizeof vyk::FILENAME - 1, name);
        return EXIT_USAGE;
    }
    if (!matches_a_file(name)) {
        std::fprintf(stderr, "vyk: no file matches %s\n", name);
        return EXIT_USAGE;
    }
    return app::run_console_program("vyk", [name] {
        std::strcpy(vyk::FILENAME, name);
        vyk::VIEW();
        return 0;
    });
}
