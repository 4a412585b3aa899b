// The loader, on DISK or the current directory.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/qx-menu/quarrix_disk.h"
#include "app/runner/backends.h"
#include "app/runner/command_line.h"
#include "app/runner/console_options.h"
#include "app/runner/failure.h"
#include "app/runner/runner.h"
#include "app/runner/working_dir.h"
#include "dos/drives.h"
#include "dos/image.h"
#include "loader/menu.h"

namespace {

// DISK could not be used; nothing ran.
constexpr int EXIT_BAD_DISK = 1;

constexpr char USAGE[] =
    "Usage: qx-menu [OPTION]... [--] [DISK]\n"
    "Start the loader of the game's distribution disk on DISK: a folder, or a\n"
    "FAT floppy image (read through mtools); without DISK, on the current\n"
    "directory.\n"
    "\n"
    "  --window       show the loader in a window of its own\n"
    "  --terminal     show the loader in the terminal\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the version and exit\n"
    "  --             take what follows as DISK, even when it starts with -\n"
    "\n"
    "Exit status: 0 when the loader is left or an install has run, 1 when DISK\n"
    "cannot be used or holds neither README.DOC nor QUARRX\\QUARRX.EXE, 2 for a\n"
    "wrong command line or no console to run on.\n"
    "See qx-menu(6) for the keys and the host settings.\n";

// The result goes straight back as use_disk's own and then as main's exit status, so it has to be
// nonzero: main takes 0 from use_disk as success and goes on.
int bad_disk(const std::string& disk, const std::string& why) {
    return app::report_failure("qx-menu", disk + ": " + why, EXIT_BAD_DISK);
}

// A folder becomes the current directory, so that a host interpreter and host
// programs find the game's files too; an image is read through the drives.
int use_disk(const std::string& disk) {
    struct stat st {};
    // stat follows symbolic links, so a link to a folder or to an image is judged by its target.
    if (stat(disk.c_str(), &st) != 0) return bad_disk(disk, std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return app::enter_directory(disk) ? 0 : bad_disk(disk, std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return bad_disk(disk, "neither a folder nor a floppy image");
    // Only images get this far, and a COMSPEC that is set but empty counts as unset.
    const char* comspec = std::getenv("COMSPEC");
    if (comspec && *comspec)
        return bad_disk(disk, "a floppy image cannot be the disk while COMSPEC is set: " +
                                  std::string(comspec) + " cannot read it");
    // The image is tried before it is made the disk, so one that fails is reported without the
    // drives having been changed.
    if (const std::string why = dos::image_problem(disk); !why.empty()) return bad_disk(disk, why);
    std::error_code ec;
    // The full path keeps naming the same file if the current directory changes later: from
    // /home/u, games/../q.img becomes /home/u/q.img.
    dos::use_disk_image(std::filesystem::absolute(disk, ec).lexically_normal().string());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    app::set_window_title("Quarrix Loader");
    const app::CommandLine line = app::read_command_line(argc, argv, app::with_console_options());
    // A negative status means there was nothing to answer; 0 is an answer too, as after --help,
    // and ends the run.
    if (const int status = app::answer_options("qx-menu", line, USAGE); status >= 0) return status;
    app::take_console_options(line);
    if (line.operands.size() > 1) return app::usage_error("qx-menu", "only one DISK can be used", USAGE);
    if (line.operands.size() == 1) {
        // An empty operand, as from a quoted shell variable that is unset, is a wrong command line
        // (2), not a disk that failed (1).
        if (line.operands[0].empty()) return app::usage_error("qx-menu", "DISK is empty", USAGE);
        // This must precede the check for the game's files, which looks at the current directory
        // or at the image made the disk.
        if (const int status = use_disk(line.operands[0]); status != 0) return status;
    }
    if (const std::string why = dos::image_drives_problem(); !why.empty())
        return app::report_failure("qx-menu", why, EXIT_BAD_DISK);
    // Without DISK the message needs a name to blame, so the current directory's path stands in:
    // started in /tmp, it begins "/tmp: not a Quarrix disk".
    if (const std::string why = app::not_a_quarrix_disk(); !why.empty()) {
        std::error_code ec;
        return bad_disk(line.operands.empty() ? std::filesystem::current_path(ec).string() : line.operands[0], why);
    }
    return app::run_console_program("qx-menu", qx::MAIN);
}
