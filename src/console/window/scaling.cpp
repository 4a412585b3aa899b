#include "scaling.h"

#include "vga_picture.h"

namespace con::win {

namespace {

// The border's width at scale 1, in picture pixels on each side.
constexpr int BORDER = 8;

}  // namespace

int Placement::width() const { return PICTURE_WIDTH * sx; }
int Placement::height() const { return PICTURE_HEIGHT * sy; }

void scale_factors(int n, Aspect aspect, int* sx, int* sy) {
    *sx = n;
    // 400 lines on a 4:3 screen 720 wide: 1.35 times the width's scale, rounded.
    *sy = aspect == Aspect::square || n == 1 ? n : (n * 135 + 50) / 100;
}

Placement place_picture(int width, int height, Aspect aspect) {
    int sx = 1, sy = 1;
    for (int n = 2;; ++n) {
        int nx, ny;
        scale_factors(n, aspect, &nx, &ny);
        if (PICTURE_WIDTH * nx > width || PICTURE_HEIGHT * ny > height) break;
        sx = nx, sy = ny;
    }
    return {(width - PICTURE_WIDTH * sx) / 2, (height - PICTURE_HEIGHT * sy) / 2, sx, sy};
}

void window_size(int n, Aspect aspect, int* width, int* height) {
    int sx, sy;
    scale_factors(n, aspect, &sx, &sy);
    *width = (PICTURE_WIDTH + 2 * BORDER) * sx;
    *height = (PICTURE_HEIGHT + 2 * BORDER) * sy;
}

}  // namespace con::win
