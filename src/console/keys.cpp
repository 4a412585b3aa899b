#include "keys.h"

namespace con::key {

std::optional<std::uint16_t> standard_form(std::uint16_t enhanced) {
    const std::uint8_t scan = enhanced >> 8;
    const std::uint8_t ch = enhanced & 0xFF;
    if (scan == chr::GREY) return code_of(ch == 0x0D || ch == 0x0A ? 0x1C : 0x35, ch);  // keypad Enter, slash
    if (enhanced == RESIZE || is_wheel(enhanced)) return enhanced;
    if (scan > 0x84) return std::nullopt;  // F11, F12 and the newer Ctrl/Alt forms
    // Scan code 0 is a character typed on the keypad with Alt: 224 stays.
    if (ch == chr::GREY && scan != 0) return code_of(scan, 0);
    return enhanced;
}

}  // namespace con::key
