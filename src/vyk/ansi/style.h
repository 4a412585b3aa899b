// The graphic rendition SGR sequences set, and the PC attribute byte it gives.
#pragma once

#include "vyk/ansi/escape.h"

namespace vyk::ansi {

struct Style {
    static constexpr int DEFAULT = -1;
    int fg = DEFAULT, bg = DEFAULT;  // PC colours 0-15
    bool bold = false, blink = false, underline = false, reverse = false;
    bool operator==(const Style&) const = default;
};

// How a style becomes an attribute on one kind of screen.
struct Rendering {
    unsigned char default_attr;  // the default colours' attribute
    // Underlined text in the default colour shows in cyan, as on the Linux
    // console; a PC attribute has no underline otherwise.
    bool underline_colour;
    // iCE colours: bit 7 is a bright background, not blink.
    bool ice;
};

// Applies the SGR parameters p (ESC[...m) to style. Faint, italic,
// strike-through, overline, conceal, fonts and underline colours are read
// and leave it as it is; so does a colour with a value out of range.
void apply_sgr(Style& style, const Params& p);

unsigned char attribute(const Style& style, const Rendering& how);

}  // namespace vyk::ansi
