// Where the picture goes in a window of any size: scaled by whole numbers,
// nearest neighbour, centred; the rest shows the border.
#pragma once

namespace con::win {

// Square pixels, or the 4:3 shape of the PC's monitor, which the picture
// filled whatever its width: a pixel of the 720x400 picture 1.35 times as
// high as wide, of the 640x400 one 1.2 times, made here of whole numbers
// (2x3, 3x4, ...; the smallest size stays 1x1).
enum class Aspect { four_three, square };

struct Placement {
    int x, y;    // top-left corner in the window
    int sx, sy;  // how many window pixels one picture pixel takes
    int picture_width;
    int width() const;
    int height() const;
};

// The whole-number factors of scale step n (1, 2, ...) for a picture
// picture_width pixels wide.
void scale_factors(int n, Aspect aspect, int picture_width, int* sx, int* sy);

// The biggest placement of a picture picture_width pixels wide that fits
// width x height (at least scale 1, centred; a window smaller than the
// picture shows its middle).
Placement place_picture(int width, int height, Aspect aspect, int picture_width);

// The window size that shows a picture picture_width pixels wide at scale
// step n with a border of a few picture pixels around it.
void window_size(int n, Aspect aspect, int picture_width, int* width, int* height);

}  // namespace con::win
