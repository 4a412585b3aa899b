#include "vyk/help.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/console.h"
#include "vyk/help_layout.h"
#include "vyk/painter.h"
#include "vyk/screen_size.h"
#include "vyk/services.h"
#include "vyk/view.h"

namespace vyk {

namespace {

bool whole_help_fits() {
    return last_column() - 1 >= HELP_WIDTH && HELP_LINES + 4 <= static_cast<int>(BOTTOM);
}

void clear_text_window() {
    con::TEXTATTR(LOW_INTEN);
    clear_area(static_cast<int>(LEFT) + 1, static_cast<int>(TOP) + 1, static_cast<int>(RIGHT) - 1,
               static_cast<int>(BOTTOM) - 1);
}

// The help's lines laid out for the screen's size, when the whole help
// does not fit it.
HelpPages pages_for_screen() { return lay_out_help(last_column() - 2, window_height()); }

int page_count() { return whole_help_fits() ? 1 : pages_for_screen().count(); }

void write_lines(const std::vector<std::string>& lines, int row) {
    for (const std::string& line : lines) {
        con::GOTOXY(2, row++);
        con::CPUTS(line.c_str());
    }
}

// The page's lines from the window's top, the request for a key at its foot.
void draw_page(int number) {
    const HelpPages pages = pages_for_screen();
    write_lines(pages.page(number), static_cast<int>(TOP) + 1);
    write_lines(pages.press, static_cast<int>(BOTTOM) - static_cast<int>(pages.press.size()));
}

void draw_help(int page) {
    clear_text_window();
    if (whole_help_fits()) {
        for (K = 0; K < HELP_LINES; ++K) {
            con::GOTOXY(2, static_cast<int>(K) + 3);
            con::CPUTS(HELP[K].data());
        }
    } else {
        draw_page(page);
    }
    park_cursor();
}

}  // namespace

void HELP_SCREEN() {
    const bool saved = save_screen(DOS_SCREEN_SAVE_PTR.get());
    SAVE_CURSOR(&DOS_CPOS);
    bool resized = false;
    // A key shows the next page; the key on the last closes the help.
    for (int page = 0; page < page_count(); ++page) {
        draw_help(page);
        wait_for_key([&resized, &page] {
            resized = true;
            repaint_at_new_size();
            page = std::min(page, page_count() - 1);
            draw_help(page);
        });
    }
    // Cells saved at another size would not fit: the viewer is painted anew.
    if (saved && !resized) {
        const con::ScreenSize size = con::screen_size();
        con::PUTTEXT(1, 1, size.cols, size.rows, DOS_SCREEN_SAVE_PTR.get());
        RESTORE_CURSOR(&DOS_CPOS);
    } else {
        repaint_at_new_size();
    }
}

}  // namespace vyk
