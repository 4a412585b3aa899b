// The pieces of a desktop entry's text (freedesktop.org's Desktop Entry
// format) that the installer writes for the game it installed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qx {

// A value as a desktop entry holds it: backslash, and a leading blank,
// escaped; nullopt for a control character, which no value may hold.
std::optional<std::string> desktop_value(std::string_view text);

// One argument of an Exec line, quoted when it holds a character the line
// reserves, with % doubled; to be written through desktop_value.
std::string exec_argument(std::string_view argument);

}  // namespace qx
