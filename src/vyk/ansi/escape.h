// Where an escape sequence at an ESC ends, and the numbers a control
// sequence carries. Shared by the pager's lines and the art interpreter, so
// both read past the same bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vyk::ansi {

constexpr unsigned char ESC = 0x1B;
constexpr unsigned char BS = 0x08;
// The longest control sequence read, ESC and final byte included: longer
// than any colour a program sends, short enough that a stray ESC[ does not
// swallow a line.
constexpr std::size_t CSI_LIMIT = 128;

enum class EscapeKind {
    csi,          // ESC [ parameters, intermediates, a final byte
    string,       // ESC ] (OSC), P (DCS), _, ^ or X: up to BEL, ST or the line's end
    two_byte,     // ESC, intermediates, a final byte: charset choices, keypad modes
};

struct Escape {
    std::size_t length;  // 0: no sequence here, the ESC shows as its glyph
    EscapeKind kind;
    unsigned char final;  // a control sequence's final byte
    // A control sequence of digits, ';' and ':' alone: SGR and the cursor
    // moves; one with a private marker (ESC[?25h, ESC[>4m) is another's.
    bool plain;
    std::size_t params_begin, params_end;  // the parameter bytes, within the sequence
};

// The sequence at s[0, n), s[0] being ESC. A sequence the end cuts short is
// none, except a string, which the end of a line closes.
Escape read_escape(const unsigned char* s, std::size_t n);

// Whether b may come next in a control sequence that has not ended yet.
constexpr bool csi_inner_byte(unsigned char b) { return b >= 0x20 && b <= 0x3F; }
constexpr bool csi_final_byte(unsigned char b) { return b >= 0x40 && b <= 0x7E; }

// A control sequence's parameters: ';' separates them, ':' gives one its
// sub-parameters (ITU T.416, as in 38:2::r:g:b and 4:3).
struct Params {
    static constexpr std::size_t MAX = CSI_LIMIT / 2;
    static constexpr std::int32_t EMPTY = -1;
    static constexpr std::int32_t LARGEST = 65535;  // larger numbers are read as this
    std::array<std::int32_t, MAX> value{};          // EMPTY where none was written
    std::array<bool, MAX> sub{};                    // came after ':'
    std::size_t count = 0;
};
Params read_params(const unsigned char* s, std::size_t n);

// Parameter i as a count: 1 when it is absent, empty or 0 (ESC[C moves one).
int count_param(const Params& p, std::size_t i);

}  // namespace vyk::ansi
