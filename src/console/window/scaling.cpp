#include "scaling.h"

#include "vga_picture.h"

namespace con::win {

namespace {

// The border's width at scale 1, in picture pixels on each side.
constexpr int BORDER = 8;

}  // namespace

int Placement::width() const { return picture_width * sx; }
int Placement::height() const { return PICTURE_HEIGHT * sy; }

void scale_factors(int n, Aspect aspect, int picture_width, int* sx, int* sy) {
    *sx = n;
    // 400 lines as high as 3/4 of the width's: picture_width * 3/4 / 400 times
    // the width's scale, rounded.
    const int across = 4 * PICTURE_HEIGHT;
    *sy = aspect == Aspect::square || n == 1 ? n : (n * picture_width * 3 + across / 2) / across;
}

Placement place_picture(int width, int height, Aspect aspect, int picture_width) {
    int sx = 1, sy = 1;
    for (int n = 2;; ++n) {
        int nx, ny;
        scale_factors(n, aspect, picture_width, &nx, &ny);
        if (picture_width * nx > width || PICTURE_HEIGHT * ny > height) break;
        sx = nx, sy = ny;
    }
    return {(width - picture_width * sx) / 2, (height - PICTURE_HEIGHT * sy) / 2, sx, sy, picture_width};
}

void window_size(int n, Aspect aspect, int picture_width, int* width, int* height) {
    int sx, sy;
    scale_factors(n, aspect, picture_width, &sx, &sy);
    *width = (picture_width + 2 * BORDER) * sx;
    *height = (PICTURE_HEIGHT + 2 * BORDER) * sy;
}

}  // namespace con::win
