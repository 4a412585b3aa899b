// The desktop's icon of the programs, its pixels taken from the committed
// PNG when the module is built (png_pixels.cpp).
#pragma once

#include <cstdint>

namespace con::win {

extern const int ICON_WIDTH;
extern const int ICON_HEIGHT;
// ICON_WIDTH x ICON_HEIGHT, row by row, 0xAARRGGBB.
extern const std::uint32_t ICON_PIXELS[];

}  // namespace con::win
