/*
 * Turns DOS paths into host paths. A drive letter picks the root directory, the rest is split into
 * components, and each is looked up, ignoring case, in the directory reached so far. From the
 * first component that does not exist, names are appended as typed. A path on a floppy image gets
 * no host path.
 */
#include "dos/path.h"

#include <dirent.h>

#include <cctype>
#include <filesystem>
#include <system_error>

#include "dos/drives.h"
#include "os/environment.h"
#include "os/paths.h"

namespace dos {

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

std::optional<std::string> default_drive_c() {
    auto base = os::xdg_quarrix_dir("XDG_DATA_HOME", ".local/share");
    if (!base) return std::nullopt;
    std::string root = *base + "/drive_c";
    std::error_code ec;
    // A directory that already exists sets no error, so repeated calls pass through here.
    std::filesystem::create_directories(root, ec);
    if (ec) return std::nullopt;
    return root;
}

}  // namespace

std::vector<std::string> components(std::string_view path, DotDot rule) {
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i < path.size()) {
        while (i < path.size() && is_separator(path[i])) ++i;
        const std::size_t start = i;
        while (i < path.size() && !is_separator(path[i])) ++i;
        if (i == start) continue;
        const std::string_view part = path.substr(start, i - start);
        if (rule == DotDot::within_root && part == "..") {
            // At the root there is nothing to take back: A\..\..\B gives just B.
            if (!parts.empty()) parts.pop_back();
        } else if (rule == DotDot::kept || part != ".") {
            parts.emplace_back(part);
        }
    }
    return parts;
}

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::optional<std::string> match_entry(const std::string& dir, std::string_view name) {
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return std::nullopt;
    std::optional<std::string> found;
    while (const dirent* e = readdir(d)) {
        std::string_view entry = e->d_name;
        // An exact match ends the scan and replaces a match in another case found earlier.
        if (entry == name) {
            found = std::string(entry);
            break;
        }
        // Of several names differing only in case, the smallest: the same
        // one on every run.
        if (same_name(entry, name) && (!found || entry < *found)) found = std::string(entry);
    }
    closedir(d);
    return found;
}

const char* drive_setting(char letter) {
    // The letter goes in as given, so drive_root passes it in upper case.
    const char name[] = {'Q', 'X', '_', 'D', 'R', 'I', 'V', 'E', '_', letter, '\0'};
    return os::setting(name);
}

std::optional<std::string> drive_root(char letter) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    if (upper < 'A' || upper > 'Z') return std::nullopt;
    if (const char* dir = drive_setting(upper)) return os::without_trailing_slashes(dir);
    if (upper == 'C') return default_drive_c();
    return std::nullopt;
}

std::optional<std::string> host_path(std::string_view dos_path) {
    if (image_path(dos_path)) return std::nullopt;
    std::string result;  // empty: the current directory
    if (dos_path.size() >= 2 && dos_path[1] == ':') {
        auto root = drive_root(dos_path[0]);
        if (!root) return std::nullopt;
        result = *root;
        // C:NAME and C:\NAME both start at the drive's root, since components drops the leading
        // separator.
        dos_path.remove_prefix(2);
    }
    bool resolving = true;  // stays true while every component so far exists
    for (const std::string& part : components(dos_path, DotDot::kept)) {
        std::optional<std::string> existing;
        if (resolving && part != "." && part != "..") existing = match_entry(result, part);
        if (part == "." || part == "..") existing = part;
        // Never set back to true: with only QUARRX present, C:\quarrx\new\a.txt becomes
        // QUARRX/new/a.txt under the root, and a.txt is not looked up. The dot components count as
        // existing and skip the lookup.
        if (!existing) resolving = false;
        result = os::join(result, existing ? *existing : part);
    }
    // Empty when the path had neither drive nor components, such as "\" alone.
    return result.empty() ? std::string(".") : result;
}

}  // namespace dos
