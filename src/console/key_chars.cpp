/*
 * Turns characters into key codes by asking pc_key_of for the scan code and pairing it with a
 * character byte, with nullopt where no key fits.
 */
#include "key_chars.h"

#include <cctype>

#include "cp437.h"
#include "key_table.h"
#include "keys.h"

namespace con::key {

std::optional<std::uint16_t> for_char(unsigned char c) {
    if (c == '\n') return code_of(0x1C, 0x0A);  // Ctrl+Enter
    // pc_key_of also knows DEL, so without this line the result would be 0E7Fh, the Ctrl+Backspace
    // code.
    if (c == 0x7F) return BACKSPACE;            // terminals send DEL for the Backspace key
    if (auto k = pc_key_of(c)) return code_of(k->make, c);
    // Tab, Enter and Backspace were taken above; 3 becomes 'c', scan code 2Eh, so the code is
    // 2E03h.
    if (c >= 1 && c <= 26) return code_of(pc_key_of(static_cast<unsigned char>('a' + c - 1))->make, c);  // Ctrl+letter
    return std::nullopt;
}

std::optional<std::uint16_t> typed(char32_t c) {
    if (c < 0x80) return for_char(static_cast<unsigned char>(c));
    for (int b = 1; b < 256; ++b)
        if (cp437_glyph(static_cast<unsigned char>(b)) == c) return static_cast<std::uint16_t>(b);
    return std::nullopt;
}

std::optional<std::uint16_t> alt_with(unsigned char c) {
    c = static_cast<unsigned char>(std::tolower(c));
    if (c >= 'a' && c <= 'z') return code_of(pc_key_of(c)->make, 0);
    if (c >= '1' && c <= '9') return code_of(static_cast<std::uint8_t>(0x78 + (c - '1')), 0);
    // The 0 key follows 9, which got 80h above.
    if (c == '0') return code_of(0x81, 0);
    return std::nullopt;
}

}  // namespace con::key
