// The 16 colours of the VGA text palette, shared by every backend that shows
// them exactly (colour 6 is brown, not dark yellow).
#pragma once

#include <cstdint>

namespace con {

struct Rgb {
    std::uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

Rgb vga_rgb(int pc_colour);

}  // namespace con
