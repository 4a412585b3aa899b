#include "screen_read.h"

#include <array>

#include "console/console.h"

namespace tk {

unsigned char SCR_IN(int x, int y) {
    // GETTEXT copies nothing for a place off the screen; the blank stands then.
    std::array<unsigned char, 2> block{' ', 0x07};
    con::GETTEXT(x, y, x, y, block.data());
    return block[0];
}

}  // namespace tk
