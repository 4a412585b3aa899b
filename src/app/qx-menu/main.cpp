// The loader, on DISK or the current directory.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/runner/command_line.h"
#include "app/runner/runner.h"
#include "app/runner/working_dir.h"
#include "loader/menu.h"

namespace {

// DISK could not be used; nothing ran.
constexpr int EXIT_BAD_DISK = 1;

constexpr char kUsage[] =
    "Usage: qx-menu [OPTION]... [--] [DISK]\n"
    "Start the loader of the game's distribution disk on DISK: a folder, or a\n"
    "floppy image; without DISK, on the current directory.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the version and exit\n"
    "  --             take what follows as DISK, even when it starts with -\n"
    "\n"
    "Exit status: 0 when the loader is left or an install has run, 1 when DISK\n"
    "cannot be used, 2 for a wrong command line or no console to run on.\n"
    "See qx-menu(1) for the keys and the host settings.\n";

int bad_disk(const std::string& disk, const std::string& why) {
    std::fprintf(stderr, "qx-menu: %s: %s\n", disk.c_str(), why.c_str());
    return EXIT_BAD_DISK;
}

// Makes DISK the disk the loader works on; 0, or the exit status after saying why not.
int use_disk(const std::string& disk) {
    struct stat st {};
    if (stat(disk.c_str(), &st) != 0) return bad_disk(disk, std::strerror(errno));
    if (!S_ISDIR(st.st_mode)) return bad_disk(disk, "not a folder");
    if (!app::enter_directory(disk)) return bad_disk(disk, std::strerror(errno));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const app::CommandLine line = app::read_command_line(argc, argv);
    if (const int status = app::answer_options("qx-menu", line, kUsage); status >= 0) return status;
    if (line.operands.size() > 1) return app::usage_error("qx-menu", "only one DISK can be used", kUsage);
    if (line.operands.size() == 1) {
        if (line.operands[0].empty()) return app::usage_error("qx-menu", "DISK is empty", kUsage);
        if (const int status = use_disk(line.operands[0]); status != 0) return status;
    }
    return app::run_console_program("qx-menu", qx::MAIN);
}
