// The PC's glyphs: every code page 437 byte as the Unicode character the
// screen shows for it (the low range as pictures, not as controls).
#pragma once

#include <string>

namespace con {

char32_t cp437_glyph(unsigned char c);
// The same glyph as UTF-8.
const std::string& cp437_utf8(unsigned char c);

}  // namespace con
