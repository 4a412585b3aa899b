#include "palette.h"

#include <array>

namespace con::term {

namespace {

constexpr std::array<Rgb, 16> kVga{{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

std::string rgb_part(const char* which, Rgb c) {
    return std::string(which) + ";2;" + std::to_string(c.r) + ';' + std::to_string(c.g) + ';' +
           std::to_string(c.b);
}

int luminance(Rgb c) { return 299 * c.r + 587 * c.g + 114 * c.b; }

// Without colours, a background lighter than its text shows as reverse video
// (so light red on grey still stands out from white on red), bright as bold.
std::string monochrome_pen(int fg, int bg, const Capabilities& caps) {
    std::string pen;
    if (luminance(kVga[bg]) > luminance(kVga[fg])) pen += caps.reverse;
    if (fg & 8) pen += caps.bold;
    return pen;
}

}  // namespace

ColourMode colour_mode(const Capabilities& caps) {
    if (caps.colours < 8) return ColourMode::monochrome;
    if (caps.truecolour) return ColourMode::truecolour;
    if (caps.colours >= 16) return ColourMode::sixteen;
    return ColourMode::eight;
}

Rgb vga_colour(int pc_colour) { return kVga[pc_colour & 15]; }

int ansi_colour(int pc_colour) {
    return (pc_colour & 0x0A) | (pc_colour & 1) << 2 | (pc_colour & 4) >> 2;
}

std::string attribute_pen(unsigned char attr, const Capabilities& caps) {
    const int fg = attr & 0x0F;
    const int bg = attr >> 4 & 0x07;
    std::string pen = caps.sgr0;
    if (attr & 0x80) pen += caps.blink;
    switch (colour_mode(caps)) {
        case ColourMode::monochrome:
            pen += monochrome_pen(fg, bg, caps);
            break;
        case ColourMode::eight:
            if (fg & 8) pen += caps.bold;
            pen += caps.setaf[ansi_colour(fg & 7)] + caps.setab[ansi_colour(bg)];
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
