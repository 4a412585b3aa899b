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
#include <vector>

namespace dos {

// The host path for a DOS path; nullopt when the path names a drive that is
// not mapped (the caller reports the drive as invalid) or a floppy image
// (dos::image_path then tells where on the image).
std::optional<std::string> host_path(std::string_view dos_path);

// The QX_DRIVE_X setting that maps drive letter (A to Z) to a folder or an
// image; nullptr when it is unset.
const char* drive_setting(char letter);

// The host directory a drive letter (either case) maps to, without a trailing
// slash; nullopt when the drive is not mapped or its default root cannot be
// created.
std::optional<std::string> drive_root(char letter);

// The entry of host directory dir whose name equals name ignoring ASCII case;
// an exact match is preferred. nullopt when there is none.
std::optional<std::string> match_entry(const std::string& dir, std::string_view name);

// True when the two names are equal ignoring ASCII case.
bool same_name(std::string_view a, std::string_view b);

// What ".." means in a DOS path's components.
enum class DotDot {
    // Kept as a component ("." too), for the host to resolve: on a drive that
    // is a host folder it reaches above the root, as the host path does.
    kept,
    // Applied: it takes back the component before it and never climbs above
    // the root, as on a drive that is a floppy image. "." is dropped too.
    within_root,
};

// The components of a DOS path ('\' and '/' both separate them; empty ones
// are dropped), ".." as rule says.
std::vector<std::string> components(std::string_view path, DotDot rule);

}  // namespace dos
