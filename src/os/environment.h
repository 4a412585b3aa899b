// The settings the host's environment gives: variables, the XDG folders and
// the temporary folder.
#pragma once

#include <optional>
#include <string>

namespace os {

// The variable's value when it is set to something, else nullptr: an empty
// value counts as unset, as the shells' ${NAME:-...} has it.
const char* setting(const char* name);

// True when the environment variable is set to something.
bool is_set(const char* name);

// ${variable:-$HOME/home_fallback}, the XDG way, without a trailing slash;
// nullopt when neither is set.
std::optional<std::string> xdg_dir(const char* variable, const char* home_fallback);

// xdg_dir(variable, home_fallback) + "/quarrix".
std::optional<std::string> xdg_quarrix_dir(const char* variable, const char* home_fallback);

// Where temporary files go: $TMPDIR, else /tmp.
std::string temporary_dir();

}  // namespace os
