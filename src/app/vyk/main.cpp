// The viewer on its own: vyk NAME views the first file NAME matches (N and P
// go through the others). The one place where a command line is read.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/runner/runner.h"
#include "dos/files.h"
#include "vyk/view.h"

namespace {

constexpr int EXIT_USAGE = 1;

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
    return given.substr(slash + 1);
}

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
    const std::string name = as_disk_name(argv[1]);
    if (name.size() >= sizeof vyk::FILENAME) {
        std::fprintf(stderr, "vyk: name too long (at most %zu characters): %s\n", sizeof vyk::FILENAME - 1, argv[1]);
        return EXIT_USAGE;
    }
    if (name.empty() || !matches_a_file(name.c_str())) {
        std::fprintf(stderr, "vyk: no file matches %s\n", argv[1]);
        return EXIT_USAGE;
    }
    return app::run_console_program("vyk", [&name] {
        std::memcpy(vyk::FILENAME, name.c_str(), name.size() + 1);
        vyk::VIEW();
        return 0;
    });
}
