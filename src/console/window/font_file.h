// Where the window's font comes from: QX_FONT, or the PC's own 8x16 font in
// Debian's console-data package, read at run time.
#pragma once

#include <string>

#include "psf_font.h"

namespace con::win {

constexpr const char* FONT_FOLDER = "/usr/share/consolefonts";
constexpr const char* DEFAULT_FONT = "default8x16.psf.gz";

// The file QX_FONT names (a bare name is looked for in the consolefonts
// folder), else the default font's.
std::string font_path();
// The default font's file, whatever QX_FONT says.
std::string default_font_path();

// Reads and decodes the font at path; false with one line naming the file and
// the package in *error.
bool load_font(const std::string& path, Font* font, std::string* error);

}  // namespace con::win
