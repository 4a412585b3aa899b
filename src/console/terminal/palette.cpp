/*
 * Turns a text attribute into the escape bytes for one pen. attribute_pen splits the byte into
 * foreground, background and blink, and colour_mode picks from the terminal's capabilities how the
 * colours are written. The terminal's own strings serve up to sixteen colours; truecolour spells
 * out the palette's RGB values instead.
 */
#include "palette.h"

namespace con::term {

namespace {

std::string rgb_part(const char* which, Rgb c) {
    return std::string(which) + ";2;" + std::to_string(c.r) + ';' + std::to_string(c.g) + ';' +
           std::to_string(c.b);
}

// Brightness scaled by 1000 to stay in integers; only comparisons use it.
int luminance(Rgb c) { return 299 * c.r + 587 * c.g + 114 * c.b; }

// Without colours, a background lighter than its text shows as reverse video
// (so light red on grey still stands out from white on red), bright as bold.
std::string monochrome_pen(int fg, int bg, const Capabilities& caps) {
    std::string pen;
    if (luminance(vga_rgb(bg)) > luminance(vga_rgb(fg))) pen += caps.reverse;
    if (fg & 8) pen += caps.bold;
    return pen;
}

}  // namespace

ColourMode colour_mode(const Capabilities& caps) {
    // Tested first, so fewer than 8 colours means monochrome even where truecolour is set.
    if (caps.colours < 8) return ColourMode::monochrome;
    if (caps.truecolour) return ColourMode::truecolour;
    if (caps.colours >= 16) return ColourMode::sixteen;
    return ColourMode::eight;
}

Rgb vga_colour(int pc_colour) { return vga_rgb(pc_colour); }

int ansi_colour(int pc_colour) {
    // Bits 1 and 3 stay, bits 0 and 2 trade places: 12 (8 + 4) becomes 9 (8 + 1).
    return (pc_colour & 0x0A) | (pc_colour & 1) << 2 | (pc_colour & 4) >> 2;
}

std::string attribute_pen(unsigned char attr, const Capabilities& caps, bool bright_backgrounds) {
    const int fg = attr & 0x0F;
    const int bg = attr >> 4 & (bright_backgrounds ? 0x0F : 0x07);
    std::string pen = caps.sgr0;
    if ((attr & 0x80) && !bright_backgrounds) pen += caps.blink;
    switch (colour_mode(caps)) {
        case ColourMode::monochrome:
            pen += monochrome_pen(fg, bg, caps);
            break;
        case ColourMode::eight:
            // Only eight colours can be named, so bold carries the foreground's bright bit; a
            // bright background loses its own.
            if (fg & 8) pen += caps.bold;
            pen += caps.setaf[ansi_colour(fg & 7)] + caps.setab[ansi_colour(bg & 7)];
            break;
        case ColourMode::sixteen:
            pen += caps.setaf[ansi_colour(fg)] + caps.setab[ansi_colour(bg)];
            break;
        case ColourMode::truecolour:
            pen += "\033[" + rgb_part("38", vga_colour(fg)) + ';' + rgb_part("48", vga_colour(bg)) + 'm';
            break;
    }
    return pen;
}

}  // namespace con::term
