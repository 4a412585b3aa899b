// Terminal colours as the PC's 16: the ANSI order (red before blue) turned
// into the PC's, and any other colour to the nearest VGA one.
#pragma once

#include "console/vga_palette.h"

namespace vyk::ansi {

// ANSI colour 0-7 (black, red, green, yellow, blue, magenta, cyan, white) as
// the PC colour 0-7 (black, blue, green, cyan, red, magenta, brown, grey).
int pc_colour_of_ansi(int ansi);
// The VGA colour nearest rgb by the distance in RGB space; the lower on a tie.
int nearest_pc_colour(con::Rgb rgb);
// One of the 256 indexed colours: 0-15 the 16, the cube and the greys the
// nearest; -1 past 255.
int pc_colour_of_index(int index);

}  // namespace vyk::ansi
