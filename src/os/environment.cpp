/*
 * Each lookup goes through setting, so an empty variable falls through to the next choice just as
 * an unset one does.
 */
#include "os/environment.h"

#include <cstdlib>

#include "os/paths.h"

namespace os {

const char* setting(const char* name) {
    const char* value = std::getenv(name);
    // The pointer is getenv's own and a later setenv may invalidate it; copy the value to keep it.
    return value && *value ? value : nullptr;
}

bool is_set(const char* name) { return setting(name) != nullptr; }

std::optional<std::string> xdg_dir(const char* variable, const char* home_fallback) {
    if (const char* xdg = setting(variable)) return without_trailing_slashes(xdg);
    if (const char* home = setting("HOME")) return without_trailing_slashes(std::string(home) + "/" + home_fallback);
    return std::nullopt;
}

std::optional<std::string> xdg_quarrix_dir(const char* variable, const char* home_fallback) {
    const auto base = xdg_dir(variable, home_fallback);
    return base ? std::optional<std::string>(*base + "/quarrix") : std::nullopt;
}

std::string temporary_dir() {
    const char* dir = setting("TMPDIR");
    // Trailing slashes stay here, unlike in xdg_dir.
    return dir ? dir : "/tmp";
}

}  // namespace os
