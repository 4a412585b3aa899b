#include "vyk/movement.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "console/console.h"
#include "console/keys.h"
#include "vyk/art_view.h"
#include "vyk/painter.h"
#include "vyk/reader.h"
#include "vyk/reader_place.h"
#include "vyk/search.h"
#include "vyk/services.h"

namespace vyk {

bool step_back(int n) {
    RCDS_READ = 0;
    LINES_READ = 0;
    while (LINES_READ < n)
        if (FPREVLINE() == -1) return false;
    return true;
}

void read_on(int n) {
    LINES_READ = 0;
    while (LINES_READ < n)
        if (FGETLINE(STRING.data(), STRING_SIZE) == -1) return;
}

bool back_to_window_top() {
    if (step_back(SCREEN_LINES)) return true;
    read_on(SCREEN_LINES);
    return false;
}

namespace {

void read_on_counting_records(int n) {
    RCDS_READ = 0;
    read_on(n);
}

void centre_on_hit() {
    step_back(SCREEN_LINES / 2);
    FILL_WINDOW();
    SHOW_LINE_NUM();
}

void home() {
    LEFT_RELATIVE_POS = 0;
    LINE_NUMBER = 1;
    rewind_reader();
    if (FILESIZE == 0) return warn_in_window(EMPTYFILE);
    FILL_WINDOW();
    SHOW_LINE_NUM();
}

void page_up() {
    if (LINE_NUMBER == 1 || !back_to_window_top()) return;
    if (!step_back(window_height())) LINE_NUMBER = 1;
    ADJUST_LINE_NUMBER(-LINES_READ);
    FILL_WINDOW();
    SHOW_LINE_NUM();
}

void page_down() {
    if (EOF_FLAG == 1) return;
    RCDS_READ = 0;
    SCREEN_LINES_HOLD = SCREEN_LINES;
    FILL_WINDOW();
    ADJUST_LINE_NUMBER(SCREEN_LINES_HOLD);
    SHOW_LINE_NUM();
}

// Enter and Space page on; the repaint request paints the window again from
// the reader's position without moving the line number.
void page_on_or_repaint() {
    if (EOF_FLAG == 1) return;
    if (CHARCODE == con::key::chr::ENTER || CHARCODE == REPAINT_REQUEST) LEFT_RELATIVE_POS = 0;
    SCREEN_LINES_HOLD = SCREEN_LINES;
    RCDS_READ = 0;
    LINES_READ = 0;
    FILL_WINDOW();
    if (CHARCODE != REPAINT_REQUEST) ADJUST_LINE_NUMBER(SCREEN_LINES_HOLD);
    SHOW_LINE_NUM();
}

void down() {
    if (EOF_FLAG == 1) return;
    RCDS_READ = 0;
    LINES_READ = 0;
    if (const ShownReads shown; FGETLINE(STRING.data(), STRING_SIZE) == -1) return;
    SCROLL_UP(1);
    CURRENT_ROW = static_cast<int>(BOTTOM) - 1;
    use_text_colours();
    DISPLAY_LINE();
    ADJUST_LINE_NUMBER(1);
    SHOW_LINE_NUM();
}

void up() {
    if (LINE_NUMBER == 1 || !back_to_window_top()) return;
    if (FPREVLINE() != -1) {
        const ShownReads shown;
        FGETLINE(STRING.data(), STRING_SIZE);
        SCROLL_DN(1);
        CURRENT_ROW = static_cast<int>(TOP) + 1;
        use_text_colours();
        DISPLAY_LINE();
        ADJUST_LINE_NUMBER(-1);
        read_on_counting_records(SCREEN_LINES - 1);
    } else {
        read_on_counting_records(SCREEN_LINES);
    }
    SHOW_LINE_NUM();
}

// The shift that shows the end of the longest line on view.
int line_end_shift() {
    return static_cast<int>(std::clamp<std::int64_t>(WIDEST_ON_VIEW - SCREEN_WIDTH, 0, INT32_MAX / 2));
}

// Where the shift may go: the records STRING holds whole stop at 920; lines
// of any length as far, or on to the end of the longest one on view.
int shift_limit() {
    const int whole_records = static_cast<int>(STRING_SIZE - SCREEN_WIDTH - 1);
    if (!TEXT_KIND.any_length()) return whole_records;
    return std::max(line_end_shift(), whole_records);
}

// The pager's shift by half a screen: Shift with Left or Right where the
// console tells Shift (its flag bits), Ctrl with them everywhere.
bool lines_of_any_length() { return TEXT_KIND.any_length(); }
bool shift_held() {
    constexpr std::uint8_t EITHER_SHIFT = con::key::LEFT_SHIFT_FLAG | con::key::RIGHT_SHIFT_FLAG;
    return (con::KEYBOARD_FLAGS().load() & EITHER_SHIFT) != 0 && lines_of_any_length();
}

void shift_to(int column) {
    if (WRAP_MODE == 1 || column == LEFT_RELATIVE_POS) return;
    LEFT_RELATIVE_POS = column;
    step_back(SCREEN_LINES);
    FILL_WINDOW();
    SHOW_LINE_NUM();
}

// Ctrl+Home and Ctrl+End: only lines of any length have a start and an end
// of their own to go to.
void shift_to_line_start() {
    if (lines_of_any_length()) shift_to(0);
}
void shift_to_line_end() {
    if (lines_of_any_length()) shift_to(line_end_shift());
}
void shift_half_left() {
    if (lines_of_any_length()) shift_to(std::max(LEFT_RELATIVE_POS - static_cast<int>(SCREEN_WIDTH / 2), 0));
}
void shift_half_right() {
    if (lines_of_any_length())
        shift_to(std::max(std::min(LEFT_RELATIVE_POS + static_cast<int>(SCREEN_WIDTH / 2), shift_limit()), LEFT_RELATIVE_POS));
}

void shift_left() {
    if (LEFT_RELATIVE_POS == 0 || WRAP_MODE == 1) return;
    if (shift_held()) return shift_half_left();
    // The visible text moves at once, before the repaint at the new offset.
    con::MOVETEXT(static_cast<int>(LEFT) + 1, static_cast<int>(TOP) + 1, static_cast<int>(RIGHT) - 6,
                  static_cast<int>(BOTTOM) - 1, static_cast<int>(LEFT) + 6, static_cast<int>(TOP) + 1);
    LEFT_RELATIVE_POS -= 5;
    step_back(SCREEN_LINES);
    FILL_WINDOW();
    SHOW_LINE_NUM();
}

void shift_right() {
    const int limit = shift_limit();
    if (WRAP_MODE == 1 || LEFT_RELATIVE_POS >= limit) return;
    if (shift_held()) return shift_half_right();
    LEFT_RELATIVE_POS += 5;
    step_back(SCREEN_LINES);
    FILL_WINDOW();
    SHOW_LINE_NUM();
}

void end() {
    LEFT_RELATIVE_POS = 0;
    LINE_NUMBER = -1;
    // Just before the file's last byte, so that the first step back lands at
    // the start of the last line.
    place_reader(NUM_BLOCKS - 1, BLOCK_SIZE, 0, 0);
    if (FBUFNDX > 0) FPREVBYTE();
    step_back(window_height() - 1);
    FILL_WINDOW();
    SHOW_LINE_NUM();
}

}  // namespace

void SHOWFILE() {
    if (art_on_view()) return ART_SHOWFILE();
    if (SEARCH_FLAG == 2) return centre_on_hit();
    if (SCANCODE == con::key::scan::HOME) return home();
    if (FILE_IS_EMPTY == 1) return;
    switch (SCANCODE) {
        case con::key::scan::PGUP: return page_up();
        case con::key::scan::PGDN: return page_down();
        case con::key::scan::UP: return up();
        case con::key::scan::DOWN: return down();
        case con::key::scan::LEFT: return shift_left();
        case con::key::scan::RIGHT: return shift_right();
        case con::key::scan::CTRL_HOME: return shift_to_line_start();
        case con::key::scan::CTRL_END: return shift_to_line_end();
        case con::key::scan::CTRL_LEFT: return shift_half_left();
        case con::key::scan::CTRL_RIGHT: return shift_half_right();
        default: break;
    }
    if (CHARCODE == con::key::chr::ENTER || CHARCODE == REPAINT_REQUEST || CHARCODE == con::key::chr::SPACE)
        return page_on_or_repaint();
    if (SCANCODE == con::key::scan::END) return end();
}

}  // namespace vyk
