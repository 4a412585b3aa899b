/*
 * Keeps a style up to date from SGR parameters and turns it into a PC attribute byte. apply_sgr
 * walks the parameters from left to right, giving extended colours to extended_colour, which also
 * says where to go on, and the others to apply_one. Default colours stay marked as such in the
 * style until attribute fills them in from the Rendering, so the same style can be drawn with
 * other defaults.
 */
#include "vyk/ansi/style.h"

#include <utility>

#include "vyk/ansi/colour.h"

namespace vyk::ansi {

namespace {

constexpr int CYAN = 3;

// The colour that an extended colour (38, 48, 58) selects, and the
// parameters it takes after its own. Colon form: its sub-parameters, with
// 2's colour space id when there are four of them; semicolon form: the
// parameters that follow.
struct Extended {
    int colour;      // -1: none (a value out of range or missing)
    std::size_t to;  // the parameter after it
};

int value_at(const Params& p, std::size_t i) {
    return i < p.count && p.value[i] != Params::EMPTY ? p.value[i] : 0;
}

int rgb_colour(int r, int g, int b) {
    // Only the upper end needs a test, because value_at turns EMPTY into 0 and parsed numbers are
    // not negative.
    if (r > 255 || g > 255 || b > 255) return -1;
    return nearest_pc_colour({static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)});
}

Extended extended_colour(const Params& p, std::size_t at) {
    std::size_t end = at + 1;
    while (end < p.count && p.sub[end]) ++end;
    const std::size_t subs = end - at - 1;
    if (subs > 0) {
        const int kind = value_at(p, at + 1);
        if (kind == 5 && subs >= 2) return {pc_colour_of_index(value_at(p, at + 2)), end};
        // Five or more sub-parameters put one between the 2 and the red: 38:2::10:20:30 has its
        // red at at + 3. With four, as in 38:2:10:20:30, it is at at + 2.
        if (kind == 2 && subs >= 5) return {rgb_colour(value_at(p, at + 3), value_at(p, at + 4), value_at(p, at + 5)), end};
        if (kind == 2 && subs == 4) return {rgb_colour(value_at(p, at + 2), value_at(p, at + 3), value_at(p, at + 4)), end};
        return {-1, end};
    }
    const int kind = value_at(p, at + 1);
    // The place after the index is returned, so in 38;5;196;1 the walk goes on at the 1, which
    // sets bold.
    if (kind == 5 && at + 2 < p.count) return {pc_colour_of_index(value_at(p, at + 2)), at + 3};
    if (kind == 2 && at + 4 < p.count)
        return {rgb_colour(value_at(p, at + 2), value_at(p, at + 3), value_at(p, at + 4)), at + 5};
    // A colour cut short ends the sequence, as terminals read it.
    return {-1, p.count};
}

void apply_one(Style& s, int v) {
    switch (v) {
        case 0: s = Style{}; break;
        case 1: s.bold = true; break;
        case 4: case 21: s.underline = true; break;
        case 5: case 6: s.blink = true; break;
        case 7: s.reverse = true; break;
        case 22: s.bold = false; break;
        case 24: s.underline = false; break;
        case 25: s.blink = false; break;
        case 27: s.reverse = false; break;
        case 39: s.fg = Style::DEFAULT; break;
        case 49: s.bg = Style::DEFAULT; break;
        default:
            // Bright colours take the same reordering plus bit 3: 91 gives 4 | 8 = 12.
            if (v >= 30 && v <= 37) s.fg = pc_colour_of_ansi(v - 30);
            else if (v >= 40 && v <= 47) s.bg = pc_colour_of_ansi(v - 40);
            else if (v >= 90 && v <= 97) s.fg = pc_colour_of_ansi(v - 90) | 8;
            else if (v >= 100 && v <= 107) s.bg = pc_colour_of_ansi(v - 100) | 8;
            break;
    }
}

}  // namespace

void apply_sgr(Style& style, const Params& p) {
    // A sequence without parameters, ESC[m, resets as 0 does.
    if (p.count == 0) return apply_one(style, 0);
    std::size_t i = 0;
    while (i < p.count) {
        const int v = value_at(p, i);
        if (v == 38 || v == 48 || v == 58) {
            const Extended e = extended_colour(p, i);
            // A colour of -1 leaves the style as it was. 58 sets nothing, but is read so that its
            // parameters are skipped: the 5 in 58;5;1 would otherwise set blink.
            if (e.colour >= 0 && v == 38) style.fg = e.colour;
            if (e.colour >= 0 && v == 48) style.bg = e.colour;
            i = e.to;
            continue;
        }
        std::size_t next = i + 1;
        while (next < p.count && p.sub[next]) ++next;
        // 4:0 is no underline; 4:1 to 4:5 are its kinds (single, double, curly...).
        if (v == 4 && next > i + 1) style.underline = value_at(p, i + 1) != 0;
        else apply_one(style, v);
        // Sub-parameters are passed over with their owner, not applied as codes of their own.
        i = next;
    }
}

unsigned char attribute(const Style& s, const Rendering& how) {
    int fg = s.fg == Style::DEFAULT ? how.default_attr & 0x0F : s.fg;
    // Cyan stands in for the underline only where no colour was chosen, and keeps the default's
    // brightness bit.
    if (s.underline && how.underline_colour && s.fg == Style::DEFAULT) fg = CYAN | (fg & 8);
    if (s.bold) fg |= 8;
    const int bg = s.bg == Style::DEFAULT ? how.default_attr >> 4 & 0x0F : s.bg;
    // With ice, bit 7 is a bright background, which blink also asks for. Without it bit 7 is blink
    // alone, and a background of 8 to 15 loses its brightness.
    const bool bit7 = how.ice ? (bg & 8) != 0 || s.blink : s.blink;
    int low = fg & 7, high = bg & 7;
    // Only the three hue bits swap; bit 3 and bit 7 stay in place. Bold and reverse over a default
    // of 0x07 give 0x78.
    if (s.reverse) std::swap(low, high);
    return static_cast<unsigned char>((bit7 ? 0x80 : 0) | high << 4 | (fg & 8) | low);
}

}  // namespace vyk::ansi
