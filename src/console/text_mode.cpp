/*
 * Holds the flag for a backend-sized screen and the limits on a text mode's size. text_mode_size
 * clamps each side by itself, and parse_screen_size uses that same clamp as its range test, so
 * both keep to one set of limits.
 */
#include "text_mode.h"

#include <algorithm>
#include <charconv>

namespace con {

namespace {
bool g_sized_by_backend = false;
}  // namespace

void set_screen_sized_by_backend(bool on) { g_sized_by_backend = on; }
bool screen_sized_by_backend() { return g_sized_by_backend; }

ScreenSize text_mode_size(ScreenSize offered) {
    return {std::clamp(offered.cols, MIN_SCREEN_SIZE.cols, MAX_SCREEN_COLS),
            std::clamp(offered.rows, MIN_SCREEN_SIZE.rows, MAX_SCREEN_ROWS)};
}

std::optional<ScreenSize> parse_screen_size(std::string_view text) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    const auto number = [](std::string_view digits, int* value) {
        const char* end = digits.data() + digits.size();
        const auto [at, error] = std::from_chars(digits.data(), end, *value);
        // Rejects trailing characters, as in 80x25a.
        return !digits.empty() && error == std::errc() && at == end;
    };
    ScreenSize size;
    if (!number(text.substr(0, x), &size.cols) || !number(text.substr(x + 1), &size.rows)) return std::nullopt;
    // A size the clamp changes was out of range: 10x40 becomes 20x40 and is refused.
    if (text_mode_size(size) != size) return std::nullopt;
    return size;
}

}  // namespace con
