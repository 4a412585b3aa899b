// Text attributes as terminal pens: PC colour numbers to the terminal's
// colours, always explicit, so black is black whatever the terminal's theme.
#pragma once

#include <cstdint>
#include <string>

#include "console/vga_palette.h"
#include "terminfo.h"

namespace con::term {

enum class ColourMode { monochrome, eight, sixteen, truecolour };

ColourMode colour_mode(const Capabilities& caps);

using Rgb = con::Rgb;

// The VGA text palette (colour 6 is brown, not dark yellow).
Rgb vga_colour(int pc_colour);
// The ANSI number of a PC colour: the two orders swap red and blue.
int ansi_colour(int pc_colour);

// The bytes that set the pen for a text attribute (bits 0-3 foreground, 4-6
// background, 7 blink; or 4-7 background with bright_backgrounds), starting
// from a reset so no earlier pen leaks in.
std::string attribute_pen(unsigned char attr, const Capabilities& caps, bool bright_backgrounds = false);

}  // namespace con::term
