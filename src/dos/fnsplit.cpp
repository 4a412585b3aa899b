// FNSPLIT / FNMERGE: a DOS path taken apart and put together again.
#include "dos/files.h"

namespace dos {

namespace {

// An absent part is assigned too, as an empty string, so the caller's old contents do not survive.
void put(std::string* out, std::string_view part) {
    if (out) out->assign(part);
}

}  // namespace

// "C:\DOCS\A.B.TXT" gives "C:", "\DOCS\", "A.B" and ".TXT", with bits 0x10 + 0x08 + 0x04 + 0x02 =
// 0x1E.
int FNSPLIT(std::string_view path, std::string* drive, std::string* dir, std::string* name,
            std::string* ext) {
    int parts = 0;
    std::string_view d;
    if (path.size() >= 2 && path[1] == ':') {
        d = path.substr(0, 2);
        path.remove_prefix(2);
        parts |= DRIVE;
    }
    const auto sep = path.find_last_of("\\/");
    const std::string_view folder = sep == std::string_view::npos ? "" : path.substr(0, sep + 1);
    std::string_view rest = path.substr(folder.size());
    if (!folder.empty()) parts |= DIRECTORY;
    // "." and ".." are names, not extensions.
    std::string_view base = rest, extension;
    if (rest != "." && rest != "..") {
        // The last dot counts, even in front: ".CFG" is all extension, with no FILENAME bit.
        if (const auto dot = rest.rfind('.'); dot != std::string_view::npos) {
            base = rest.substr(0, dot);
            extension = rest.substr(dot);
        }
    }
    if (!base.empty()) parts |= FILENAME;
    if (!extension.empty()) parts |= EXTENSION;
    // Only the last component is searched; a wildcard in the directory does not set the bit.
    if (rest.find_first_of("*?") != std::string_view::npos) parts |= WILDCARDS;
    put(drive, d);
    put(dir, folder);
    put(name, base);
    put(ext, extension);
    return parts;
}

void FNMERGE(std::string* path, std::string_view drive, std::string_view dir,
             std::string_view name, std::string_view ext) {
    // Built apart from *path, so the parts may be views into the string that is being replaced.
    std::string out;
    if (!drive.empty()) {
        // Only the letter is taken, so "C" and "C:" both give "C:".
        out += drive.substr(0, 1);
        out += ':';
    }
    if (!dir.empty()) {
        out += dir;
        if (dir.back() != '\\' && dir.back() != '/') out += '\\';
    }
    out += name;
    if (!ext.empty()) {
        if (ext.front() != '.') out += '.';
        out += ext;
    }
    *path = std::move(out);
}

}  // namespace dos
