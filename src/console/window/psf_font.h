// PSF console fonts (versions 1 and 2, plain or gzip-compressed) as the 256
// glyphs of code page 437, 8 pixels wide and 16 high.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace con::win {

constexpr int GLYPH_WIDTH = 8;
constexpr int GLYPH_HEIGHT = 16;

struct Font {
    // Row by row, the leftmost pixel in the top bit.
    using Glyph = std::array<std::uint8_t, GLYPH_HEIGHT>;
    std::array<Glyph, 256> glyphs{};
};

// Decodes the bytes of a font file into *font. On failure returns why, in a
// few words ("not a PSF font", "its glyphs are 8x14, not 8x16"); the font is
// then unchanged.
std::string decode_font(const std::uint8_t* data, std::size_t size, Font* font);

}  // namespace con::win
