// DOS names on the host: "C:\QUARRX\README.DOC" becomes a host path.
//
//   - '\' and '/' both separate components;
//   - a drive letter X: maps to the directory in $QX_DRIVE_X; C: falls back to
//     ${XDG_DATA_HOME:-$HOME/.local/share}/quarrix/drive_c, created on first use;
//   - a path without a drive is taken against the process's current directory
//     (the "disk"); "\NAME" without a drive is taken from that directory too;
//   - each component that exists is matched case-insensitively against the
//     directory's entries (an exact match wins); a component that does not
//     exist is kept as given, so new files and directories get the name typed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dos {

// The host path for a DOS path; nullopt when the path names a drive that is
// not mapped (the caller reports the drive as invalid) or a floppy image
// (dos::image_path then tells where on the image).
std::optional<std::string> host_path(std::string_view dos_path);

// The host directory a drive letter (either case) maps to, without a trailing
// slash; nullopt when the drive is not mapped or its default root cannot be
// created.
std::optional<std::string> drive_root(char letter);

// The entry of host directory dir whose name equals name ignoring ASCII case;
// an exact match is preferred. nullopt when there is none.
std::optional<std::string> match_entry(const std::string& dir, std::string_view name);

// ${variable:-$HOME/home_fallback}, the XDG way, without a trailing slash;
// nullopt when neither is set.
std::optional<std::string> xdg_dir(const char* variable, const char* home_fallback);

// xdg_dir(variable, home_fallback) + "/quarrix".
std::optional<std::string> xdg_quarrix_dir(const char* variable, const char* home_fallback);

// True when the two names are equal ignoring ASCII case.
bool same_name(std::string_view a, std::string_view b);

// Host paths: "dir/name" ("name" when dir is empty); the last component; and
// everything before it ("" when there is nothing before it).
std::string join(const std::string& dir, std::string_view name);
std::string base_name(const std::string& host);
std::string parent_dir(const std::string& host);

// True when the environment variable is set to something.
bool is_set(const char* name);

}  // namespace dos
