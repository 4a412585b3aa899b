/*
 * Turns characters into key codes by finding the PC key that types them; characters without a key
 * fall back, in typed, to their bare code page 437 byte.
 */
#include "key_chars.h"

#include "cp437.h"
#include "key_table.h"
#include "keys.h"

namespace con::key {

// The key table is asked before the Ctrl+letter range, so byte 13 is Enter and not Ctrl+M; byte 3
// falls through to Ctrl+C.
std::optional<std::uint16_t> for_char(unsigned char c) {
    if (c == '\n') return for_pc_key(*pc_key_of('\r'), CTRL, 0);  // Ctrl+Enter
    if (c == 0x7F) return BACKSPACE;  // terminals send DEL for the Backspace key
    if (auto k = pc_key_of(c)) return code_of(k->make, c);
    // Ctrl+letter
    if (c >= 1 && c <= 26) return for_pc_key(*pc_key_of(static_cast<unsigned char>('a' + c - 1)), CTRL, 0);
    return std::nullopt;
}

std::optional<std::uint16_t> typed(char32_t c) {
    if (c < 0x80) return for_char(static_cast<unsigned char>(c));
    // A reverse search of the glyphs: é is found at byte 0x82 and gives 0x0082.
    for (int b = 1; b < 256; ++b)
        if (cp437_glyph(static_cast<unsigned char>(b)) == c) return static_cast<std::uint16_t>(b);
    return std::nullopt;
}

std::optional<std::uint16_t> alt_with(unsigned char c) {
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
    const bool letter_or_digit = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!letter_or_digit) return std::nullopt;
    return for_pc_key(*pc_key_of(c), ALT, 0);
}

}  // namespace con::key
