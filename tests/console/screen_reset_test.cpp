#include <gtest/gtest.h>

#include <tuple>

#include "console/cells.h"

namespace {

struct Before {
    const char* what;
    con::ScreenSize written;  // filled at this size
    con::ScreenSize last;     // then resized to this one
};

// A reset screen is a new one whatever size it was and whatever it held,
// also where an earlier, larger size left cells past the last size's.
TEST(ScreenReset, GivesANewScreenWhateverTheSizeBefore) {
    static const con::Screen fresh{};
    static con::Screen s;
    for (const Before& b : {Before{"larger", {200, 60}, {200, 60}}, Before{"smaller", {40, 10}, {40, 10}},
                            Before{"shrunk after writing", {80, 25}, {40, 10}},
                            Before{"the same", {80, 25}, {80, 25}}}) {
        SCOPED_TRACE(b.what);
        s.resize(b.written);
        for (int y = 1; y <= s.rows; ++y)
            for (int x = 1; x <= s.cols; ++x) s.at(x, y) = {'X', 0x1E};
        s.resize(b.last);
        s.cur_x = 3;
        s.win_top = 2;
        s.attr = 0x4F;
        s.cursor_shape = 0x2000;
        s.monochrome = s.bright_backgrounds = true;
        s.letter_width = 8;

        s.reset();

        EXPECT_EQ(s.size(), fresh.size());
        EXPECT_EQ(std::make_tuple(s.win_left, s.win_top, s.win_right, s.win_bottom, s.cur_x, s.cur_y),
                  std::make_tuple(fresh.win_left, fresh.win_top, fresh.win_right, fresh.win_bottom, fresh.cur_x,
                                  fresh.cur_y));
        EXPECT_EQ(std::make_tuple(s.attr, s.cursor_shape, s.monochrome, s.bright_backgrounds, s.letter_width),
                  std::make_tuple(fresh.attr, fresh.cursor_shape, fresh.monochrome, fresh.bright_backgrounds,
                                  fresh.letter_width));
        int written = 0;
        for (int y = 1; y <= s.rows; ++y)
            for (int x = 1; x <= s.cols; ++x) written += s.at(x, y) != con::Cell{};
        EXPECT_EQ(written, 0) << "cells still holding what was written";
    }
}

}  // namespace
