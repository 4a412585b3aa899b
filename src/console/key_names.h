// Keys by name, for scripts and tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace con::key {

// A row of a table that names keys.
struct Named {
    const char* name;
    std::uint16_t code;
};

// "Esc", "Enter", "Up", "F1", "Ctrl+Left", "Alt+X", "KeypadEnter",
// "WheelDown", ...
// Case-insensitive.
std::optional<std::uint16_t> by_name(std::string_view name);

}  // namespace con::key
