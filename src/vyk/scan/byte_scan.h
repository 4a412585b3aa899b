// Block scans for the reader: find the next byte that needs attention, or the
// last line end, many bytes at a time, so that plain text costs next to
// nothing per byte. The vector forms are chosen by scan_isa().
#pragma once

#include <cstddef>
#include <cstdint>

namespace vyk::scan {

// Bytes below 14 that the forward reads act on: NUL, bell, backspace, tab,
// line feed, carriage return.
constexpr std::uint32_t CONTROL_MASK = (1u << 0) | (1u << 7) | (1u << 8) | (1u << 9) |
                                       (1u << 10) | (1u << 13);

// Internal to each file that uses them: the forms' files, compiled for wider
// instruction sets, must not give the linker a copy of their own to keep.
namespace {

// LINE_END_CHAR as a byte; a value no byte can take stands in as NUL, which
// ends a record anyway.
inline unsigned char line_end_byte(int line_end_char) {
    return line_end_char >= 0 && line_end_char <= 255 ? static_cast<unsigned char>(line_end_char)
                                                      : 0;
}

inline bool needs_attention(unsigned char c, unsigned char lec) {
    return c == lec || (c < 14 && ((CONTROL_MASK >> c) & 1u));
}

}  // namespace

// Copies the run of plain bytes at the start of src[0..n) to dst and returns
// its length. Behind the run dst may have been written, but only with NULs,
// and never at or beyond n.
std::size_t copy_plain_run(unsigned char* dst, const unsigned char* src, std::size_t n, unsigned char lec);

// Index of the last byte of p[0..n) that is NUL or the line end, or -1.
std::ptrdiff_t last_line_end(const unsigned char* p, std::size_t n, unsigned char lec);

// How many bytes of p[0..n) are the line end lec (a NUL is no line end here).
std::int64_t count_line_ends(const unsigned char* p, std::size_t n, unsigned char lec);

}  // namespace vyk::scan
