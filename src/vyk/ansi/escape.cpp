/*
 * Measures an escape sequence by the byte after its ESC, which picks one of three readers, and
 * splits a control sequence's parameter bytes into numbers. The readers give offsets from the ESC,
 * so a caller can hand params_begin to params_end on to read_params. Length 0 means that nothing
 * was recognised.
 */
#include "vyk/ansi/escape.h"

#include <algorithm>

namespace vyk::ansi {

namespace {

constexpr unsigned char BEL = 0x07;

Escape control_sequence(const unsigned char* s, std::size_t n) {
    bool plain = true;
    for (std::size_t i = 2; i < n && i < CSI_LIMIT; ++i) {
        const unsigned char b = s[i];
        // The final byte counts towards the length: ESC[1m ends at i = 3, so its length is 4 and
        // its parameters are [2, 3).
        if (csi_final_byte(b)) return {i + 1, EscapeKind::csi, b, plain, 2, i};
        if (!csi_inner_byte(b)) break;
        plain = plain && ((b >= '0' && b <= '9') || b == ';' || b == ':');
    }
    return {0, EscapeKind::csi, 0, false, 0, 0};
}

Escape control_string(const unsigned char* s, std::size_t n) {
    for (std::size_t i = 2; i < n; ++i) {
        if (s[i] == BEL) return {i + 1, EscapeKind::string, 0, false, 2, i};
        if (s[i] == ESC && i + 1 < n && s[i + 1] == '\\') return {i + 2, EscapeKind::string, 0, false, 2, i};
    }
    // Without a BEL or ST the string takes all that is left, never length 0.
    return {n, EscapeKind::string, 0, false, 2, n};
}

Escape two_byte(const unsigned char* s, std::size_t n) {
    std::size_t i = 1;
    while (i < n && i < CSI_LIMIT && s[i] >= 0x20 && s[i] <= 0x2F) ++i;
    // ESC ( B stops at i = 2 with length 3, the intermediate being [1, 2).
    if (i < n && i < CSI_LIMIT && s[i] >= 0x30 && s[i] <= 0x7E) return {i + 1, EscapeKind::two_byte, s[i], false, 1, i};
    return {0, EscapeKind::two_byte, 0, false, 0, 0};
}

}  // namespace

Escape read_escape(const unsigned char* s, std::size_t n) {
    if (n < 2) return {0, EscapeKind::two_byte, 0, false, 0, 0};
    switch (s[1]) {
        case '[': return control_sequence(s, n);
        case ']': case 'P': case '_': case '^': case 'X': return control_string(s, n);
        default: return two_byte(s, n);
    }
}

Params read_params(const unsigned char* s, std::size_t n) {
    Params p;
    if (n == 0) return p;
    p.value[0] = Params::EMPTY;
    p.count = 1;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char b = s[i];
        if (b >= '0' && b <= '9') {
            std::int32_t& v = p.value[p.count - 1];
            // The first digit replaces EMPTY instead of multiplying it. Clamping at each digit
            // keeps the product small, at most 65535 * 10 + 9, so a long run of digits cannot
            // overflow.
            v = std::min(Params::LARGEST, (v == Params::EMPTY ? 0 : v * 10) + (b - '0'));
        } else if ((b == ';' || b == ':') && p.count < Params::MAX) {
            // A separator opens an empty value at once, so 1;;3 gives 1, EMPTY, 3.
            p.value[p.count] = Params::EMPTY;
            p.sub[p.count] = b == ':';
            ++p.count;
        }
    }
    return p;
}

int count_param(const Params& p, std::size_t i) {
    return i < p.count && p.value[i] > 0 ? p.value[i] : 1;
}

}  // namespace vyk::ansi
