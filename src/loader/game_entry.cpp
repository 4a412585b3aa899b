/*
 * Writes a desktop entry that starts the installed game, or writes nothing. add_game_entry() first
 * turns the DOS path into host paths and checks the files, the program's kind and DOSBox's reach;
 * entry_text() then builds the text from escaped values, and write_whole() puts it in place. Each
 * check that fails returns before the entry's file is touched, so an earlier entry stays as it
 * was.
 */
#include "loader/game_entry.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "dos/dosbox.h"
#include "dos/path.h"
#include "dos/pending_file.h"
#include "dos/program_kind.h"
#include "loader/desktop_entry.h"
#include "os/descriptors.h"
#include "os/environment.h"
#include "os/paths.h"

namespace qx {

namespace {

namespace fs = std::filesystem;

bool is_file(const std::optional<std::string>& host) { return host && os::is_regular_file(*host); }

// qx-dos beside the running program, as the package and the build tree put
// it; else its bare name, for PATH to find.
std::string qx_dos_program() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return "qx-dos";
    const fs::path beside = self.parent_path() / "qx-dos";
    return access(beside.c_str(), X_OK) == 0 ? beside.string() : "qx-dos";
}

std::optional<std::string> entry_text(const std::string& install_path, const std::string& dir) {
    const std::string program = qx_dos_program();
    // Two layers, the inner one first: exec_argument() quotes for the Exec line, then
    // desktop_value() escapes the whole line for the file. TryExec holds a bare path and takes
    // only the second.
    const auto exec = desktop_value(exec_argument(program) + " QUARRX");
    const auto try_exec = desktop_value(program);
    const auto path = desktop_value(dir);
    const auto comment = desktop_value("Quarrix as installed in " + install_path + ", in DOSBox");
    // One value that cannot be written drops the whole entry; a line break in the directory's
    // name, for one, would otherwise start a new line in the file.
    if (!exec || !try_exec || !path || !comment) return std::nullopt;
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Quarrix\n"
           "Comment=" + *comment + "\n"
           "Exec=" + *exec + "\n"
           "TryExec=" + *try_exec + "\n"
           "Path=" + *path + "\n"
           "Icon=org.example.quarrix_loader\n"
           "Terminal=false\n"
           "Categories=Game;\n";
}

// Put in place only when whole, so a desktop never reads half an entry.
bool write_whole(const std::string& file, const std::string& text) {
    std::error_code ec;
    // The error is not looked at here: if the folder is still missing, open() fails.
    fs::create_directories(os::parent_dir(file), ec);
    dos::PendingFile out;
    return out.open(file) == 0 && os::write_all(out.fd(), text.data(), text.size()) == 0 &&
           out.commit(0644) == 0;
}

}  // namespace

std::optional<std::string> game_entry_path() {
    const auto data = os::xdg_dir("XDG_DATA_HOME", ".local/share");
    if (!data) return std::nullopt;
    return *data + "/applications/org.example.quarrix_loader.game.desktop";
}

bool add_game_entry(const std::string& install_path) {
    const auto game = dos::host_path(install_path + "\\QUARRX.EXE");
    if (!is_file(game) || !is_file(dos::host_path(install_path + "\\README.DOC"))) return false;
    // game holds a value here, since is_file() is false for an empty one.
    if (dos::program_kind(*game) != dos::ProgramKind::dos) return false;
    std::error_code ec;
    // Resolves links and dots, so that the DOSBox check and the entry's Path both get the real
    // absolute directory. On failure the result is empty, hence the test of ec before it is used.
    const std::string dir = fs::canonical(fs::path(*game).parent_path(), ec).string();
    if (ec || !dos::dosbox_location(dos::dosbox_setup().drives, dir)) return false;
    const auto file = game_entry_path();
    const auto text = entry_text(install_path, dir);
    return file && text && write_whole(*file, *text);
}

}  // namespace qx
