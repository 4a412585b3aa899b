#include "app/qx-menu/quarrix_disk.h"

#include <unistd.h>

#include <filesystem>
#include <string_view>
#include <system_error>

#include "dos/files.h"

namespace app {

namespace {

namespace fs = std::filesystem;

bool holds(const char* dos_name) {
    dos::ffblk found;
    return dos::FINDFIRST(dos_name, &found, dos::FA_NORMAL) == 0;
}

// The demo disk the package installs, found from the program's folder as the
// install lays them out; the source tree's for a program in the build tree.
// "" when there is none.
std::string demo_disk() {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const fs::path disk = program.parent_path() == fs::path(QX_BUILD_DIR)
                              ? fs::path(QX_SOURCE_DIR) / "disk"
                              : (program.parent_path() / QX_DEMO_DISK_FROM_PROGRAMS).lexically_normal();
    return fs::is_directory(disk, ec) ? disk.string() : std::string();
}

// As a shell takes it back: in single quotes unless it needs none.
std::string shell_word(const std::string& word) {
    constexpr std::string_view plain = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/._+-";
    if (!word.empty() && word.find_first_not_of(plain) == std::string::npos) return word;
    std::string quoted = "'";
    for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

std::string not_a_quarrix_disk() {
    if (holds("README.DOC") || holds("QUARRX\\QUARRX.EXE")) return {};
    const std::string demo = demo_disk();
    return "not a Quarrix disk (no README.DOC, no QUARRX\\QUARRX.EXE); name one: qx-menu " +
           (demo.empty() ? std::string("DISK") : shell_word(demo));
}

}  // namespace app
