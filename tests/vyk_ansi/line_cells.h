// A styled line read back as the tests compare it: the glyphs shown and each
// one's attribute.
#pragma once

#include <string>
#include <vector>

#include "vyk/ansi/styled_line.h"

namespace ansi_test {

struct LineCells {
    std::string glyphs;
    std::vector<int> attrs;
};

inline LineCells line_cells(const std::string& line, vyk::ansi::Encoding encoding, unsigned char default_attr) {
    std::vector<vyk::ansi::StyledChar> chars;
    vyk::ansi::read_styled_line(reinterpret_cast<const unsigned char*>(line.data()), line.size(), encoding,
                                default_attr, chars);
    LineCells out;
    for (const auto& c : chars) {
        out.glyphs += static_cast<char>(c.glyph);
        out.attrs.push_back(c.attr);
    }
    return out;
}

}  // namespace ansi_test
