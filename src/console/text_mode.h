// The size of the console's text mode. The loader's is the PC's mode 3, 80x25,
// whatever shows it; a program may ask instead for the size its backend offers
// (the terminal's), as a VGA had text modes of other sizes. Set before the
// console starts. The backend tells of a new size with the key RESIZE; the
// screen takes that size as the key is read.
#pragma once

#include <optional>
#include <string_view>

#include "console.h"

namespace con {

void set_screen_sized_by_backend(bool on);
bool screen_sized_by_backend();

// The least a screen sized by its backend has: a smaller terminal shows one
// line asking for more until it grows.
constexpr ScreenSize MIN_SCREEN_SIZE{20, 4};

// offered, within the sizes a text mode can have.
ScreenSize text_mode_size(ScreenSize offered);

// "COLSxROWS" (120x40) within MIN_SCREEN_SIZE and 255x255; nullopt otherwise.
std::optional<ScreenSize> parse_screen_size(std::string_view text);

}  // namespace con
