// PSF font files made by the tests: every glyph a different pattern, so a cell
// drawn from the wrong glyph or row shows.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/window/psf_font.h"

namespace qxtest {

// Row r of glyph c. Rows 5 of A (41h) and of the line ─ (C4h) are full, so both
// have a pixel in their eighth column and only the line may carry it on; glyph
// 0 is blank.
inline std::uint8_t test_glyph_row(int c, int r) {
    if (c == 0) return 0;
    if (r == 5 && (c == 0x41 || c == 0xC4)) return 0xFF;
    return static_cast<std::uint8_t>((c * 73 + r * 151 + 17) ^ (c >> 3));
}

inline con::win::Font test_font() {
    con::win::Font f;
    for (int c = 0; c < 256; ++c)
        for (int r = 0; r < 16; ++r) f.glyphs[c][r] = test_glyph_row(c, r);
    return f;
}

inline void put_le32(std::vector<std::uint8_t>* out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// count glyphs of the test pattern, glyph i drawn as test glyph (i + shift) % 256.
inline std::vector<std::uint8_t> psf1_bytes(int count = 256, int height = 16, int shift = 0) {
    std::vector<std::uint8_t> out{0x36, 0x04, static_cast<std::uint8_t>(count == 512 ? 1 : 0),
                                  static_cast<std::uint8_t>(height)};
    for (int i = 0; i < count; ++i)
        for (int r = 0; r < height; ++r) out.push_back(test_glyph_row((i + shift) % 256, r));
    return out;
}

inline std::vector<std::uint8_t> psf2_bytes(int count, int width, int height, bool table = false) {
    std::vector<std::uint8_t> out{0x72, 0xB5, 0x4A, 0x86};
    const int row_bytes = (width + 7) / 8;
    put_le32(&out, 0);
    put_le32(&out, 32);
    put_le32(&out, table ? 1 : 0);
    put_le32(&out, static_cast<std::uint32_t>(count));
    put_le32(&out, static_cast<std::uint32_t>(row_bytes * height));
    put_le32(&out, static_cast<std::uint32_t>(height));
    put_le32(&out, static_cast<std::uint32_t>(width));
    for (int i = 0; i < count; ++i)
        for (int r = 0; r < height; ++r)
            for (int b = 0; b < row_bytes; ++b) out.push_back(test_glyph_row(i % 256, r));
    return out;
}

// plain as a gzip file; the font reader's fuzz target uses it too.
inline std::vector<std::uint8_t> gzipped(const std::vector<std::uint8_t>& plain, int level = Z_BEST_COMPRESSION) {
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return plain;
    std::vector<std::uint8_t> out(deflateBound(&z, plain.size()) + 64);
    z.next_in = const_cast<Bytef*>(plain.data());
    z.avail_in = static_cast<uInt>(plain.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

}  // namespace qxtest
