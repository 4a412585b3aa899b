// The window backend as the environment asks for it.
#include <cstdlib>
#include <cstring>

#include "font_file.h"
#include "window.h"
#include "window_backend.h"

namespace con {

namespace {

// Unset, empty and "4:3" all give four_three. Any other value but "square", even "Square", fails
// with the reason in *error and leaves *aspect untouched.
bool aspect_setting(win::Aspect* aspect, std::string* error) {
    const char* value = std::getenv("QX_ASPECT");
    if (!value || !*value || std::strcmp(value, "4:3") == 0) {
        *aspect = win::Aspect::four_three;
        return true;
    }
    if (std::strcmp(value, "square") == 0) {
        *aspect = win::Aspect::square;
        return true;
    }
    *error = std::string("QX_ASPECT must be 4:3 or square, not ") + value;
    return false;
}

}  // namespace

// Bad settings don't stop this window: a wrong QX_ASPECT falls back to 4:3 and an unloadable font
// to the default one, both reasons dropped in unused. Only the default font's failure or the
// window's own reaches *error.
std::unique_ptr<Backend> make_window_backend_for_failure(const std::string& title, std::string* error) {
    win::WindowOptions options;
    options.title = title;
    std::string unused;
    if (!aspect_setting(&options.aspect, &unused)) options.aspect = win::Aspect::four_three;
    if (!win::load_font(win::font_path(), &options.font, &unused) &&
        !win::load_font(win::default_font_path(), &options.font, error))
        return nullptr;
    return win::WindowBackend::open(std::move(options), error);
}

// Stricter than the failure window: the first bad setting ends it with nullptr.
std::unique_ptr<Backend> make_window_backend(const std::string& title,
                                             const std::function<bool(std::string* error)>& before_open,
                                             std::string* error) {
    win::WindowOptions options;
    options.title = title;
    if (!aspect_setting(&options.aspect, error)) return nullptr;
    if (!win::load_font(win::font_path(), &options.font, error)) return nullptr;
    // Runs once the settings and font are good but before SDL starts, so its refusal leaves no
    // window to close.
    if (!before_open(error)) return nullptr;
    return win::WindowBackend::open(std::move(options), error);
}

}  // namespace con
