// What the terminal shows, kept cell by cell, so a refresh sends only the
// cells that changed since the last one, and the cursor.
#pragma once

#include <array>
#include <bitset>
#include <string>
#include <vector>

#include "console/cells.h"
#include "terminfo.h"

namespace con::term {

class Display {
public:
    // address gives the cursor-address string for a 0-based row and column.
    using Address = std::string (*)(int row, int column);
    Display(const Capabilities& caps, Address address);

    // The terminal's contents are unknown (cleared, or written by another
    // program): the next frame paints every cell.
    void invalidate();
    // The bytes that bring the terminal from what it shows to screen.
    std::string frame(const Screen& screen);

private:
    const std::string& pen(unsigned char attr);
    // Sends the changed cells of row from 0-based x that share its attribute;
    // returns the column after them.
    int put_run(const Cell* row, Cell* shown, int x, int y, int cols, std::string* out);
    void put_cursor(const Screen& screen, bool cells_sent, std::string* out);

    const Capabilities& caps_;
    Address address_;
    std::array<std::string, 256> pens_;
    std::bitset<256> pen_made_;
    bool bright_backgrounds_ = false;  // the mode the pens were made for
    // As Screen keeps its cells, as many as the screen's size holds: a frame
    // of another size paints them all.
    std::vector<Cell> shown_;
    ScreenSize shown_size_{0, 0};  // nothing shown yet
    bool valid_ = false;
    int pen_ = -1;               // the attribute the terminal writes in; -1 unknown
    int at_x_ = -1, at_y_ = -1;  // where the terminal's cursor is; -1 unknown
    int cursor_x_ = -1, cursor_y_ = -1;
    int cursor_visible_ = -1, cursor_block_ = -1;
};

}  // namespace con::term
