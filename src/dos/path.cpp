/*
 * Turns a DOS path into a host path by finding the directory a drive stands for and then walking
 * the components one directory listing at a time. host_path takes the starting directory from
 * drive_root, and match_entry supplies the spelling each existing component has on disk. Drive
 * roots come from the environment at each call, with nothing cached, so a changed variable takes
 * effect at the next lookup. The small string helpers for joining and splitting work on the text
 * alone and never touch the file system.
 */
#include "dos/path.h"

#include <dirent.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "dos/drives.h"

namespace dos {

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

// Stops at one character so that the root directory survives: "/data//" becomes "/data", but "//"
// becomes "/" and not an empty string.
std::string without_trailing_slashes(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

std::optional<std::string> default_drive_c() {
    auto base = xdg_quarrix_dir("XDG_DATA_HOME", ".local/share");
    if (!base) return std::nullopt;
    std::string root = *base + "/drive_c";
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    if (ec) return std::nullopt;
    return root;
}

// Runs of separators yield no empty parts, and a leading one simply disappears: "\A//B\" gives A
// and B. The views point into path, so its characters must outlive the result.
std::vector<std::string_view> components(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t i = 0;
    while (i < path.size()) {
        while (i < path.size() && is_separator(path[i])) ++i;
        std::size_t start = i;
        while (i < path.size() && !is_separator(path[i])) ++i;
        if (i > start) parts.push_back(path.substr(start, i - start));
    }
    return parts;
}

}  // namespace

std::optional<std::string> xdg_dir(const char* variable, const char* home_fallback) {
    std::string base;
    // A variable that is set but empty counts as unset, here and for HOME.
    if (const char* xdg = std::getenv(variable); xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::string(home) + "/" + home_fallback;
    } else {
        return std::nullopt;
    }
    return without_trailing_slashes(base);
}

std::optional<std::string> xdg_quarrix_dir(const char* variable, const char* home_fallback) {
    const auto base = xdg_dir(variable, home_fallback);
    return base ? std::optional<std::string>(*base + "/quarrix") : std::nullopt;
}

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values, which a plain char above 127 may be, hence the
        // casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// An exact match ends the scan, but a match by case needs the whole listing, since a better one
// may follow. Asked for "Readme" where "readme" and "README" exist, it returns "README", as
// capitals sort first.
std::optional<std::string> match_entry(const std::string& dir, std::string_view name) {
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return std::nullopt;
    std::optional<std::string> found;
    while (const dirent* e = readdir(d)) {
        std::string_view entry = e->d_name;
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

std::optional<std::string> drive_root(char letter) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    if (upper < 'A' || upper > 'Z') return std::nullopt;
    const std::string var = std::string("QX_DRIVE_") + upper;
    // A mapped directory is returned without checking that it exists; only the default for C is
    // created.
    if (const char* dir = std::getenv(var.c_str()); dir && *dir) return without_trailing_slashes(dir);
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
        dos_path.remove_prefix(2);
    }
    // After the first missing component no more directories are read, and the rest keep the typed
    // spelling. With C: at /d holding only "docs", "C:\DOCS\New\A.TXT" becomes
    // "/d/docs/New/A.TXT". "." and ".." pass through unmatched and leave the flag alone.
    bool resolving = true;  // stays true while every component so far exists
    for (std::string_view part : components(dos_path)) {
        std::optional<std::string> existing;
        if (resolving && part != "." && part != "..") existing = match_entry(result, part);
        if (part == "." || part == "..") existing = std::string(part);
        if (!existing) resolving = false;
        result = join(result, existing ? std::string_view(*existing) : part);
    }
    // Empty only when there was neither a drive nor a component, as for "" or "\".
    return result.empty() ? std::string(".") : result;
}

std::string join(const std::string& dir, std::string_view name) {
    if (dir.empty()) return std::string(name);
    if (dir.back() == '/') return dir + std::string(name);
    return dir + "/" + std::string(name);
}

std::string base_name(const std::string& host) {
    const auto slash = host.find_last_of('/');
    return slash == std::string::npos ? host : host.substr(slash + 1);
}

// "a/b" gives "a", "/b" gives "/", and "b" gives "", which join and match_entry both take as the
// current directory.
std::string parent_dir(const std::string& host) {
    const auto slash = host.find_last_of('/');
    if (slash == std::string::npos) return "";
    return slash == 0 ? "/" : host.substr(0, slash);
}

bool is_set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace dos
