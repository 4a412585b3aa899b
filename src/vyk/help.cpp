#include "vyk/help.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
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

// Shows a help over the viewer while `shown` keeps it (given whether the
// screen took a new size for it), then puts the viewer back.
template <typename Shown>
void over_the_viewer(Shown shown) {
    const bool saved = save_screen(DOS_SCREEN_SAVE_PTR.get());
    SAVE_CURSOR(&DOS_CPOS);
    bool resized = false;
    shown(resized);
    // Cells saved at another size would not fit: the viewer is painted anew.
    if (saved && !resized) {
        const con::ScreenSize size = con::screen_size();
        con::PUTTEXT(1, 1, size.cols, size.rows, DOS_SCREEN_SAVE_PTR.get());
        RESTORE_CURSOR(&DOS_CPOS);
    } else {
        repaint_at_new_size();
    }
}

constexpr int PAGER_HELP_LINES = static_cast<int>(std::size(PAGER_HELP));

// Help lines a page holds: the window less the row that tells the keys.
int help_page_lines() { return std::max(window_height() - 1, 1); }
int help_pages() { return (PAGER_HELP_LINES + help_page_lines() - 1) / help_page_lines(); }

void put_cut(int row, const std::string& text) {
    con::GOTOXY(2, row);
    con::CPUTS(text.substr(0, static_cast<std::size_t>(std::max(last_column() - 2, 0))).c_str());
}

void draw_pager_help(int page) {
    con::TEXTATTR(LOW_INTEN);
    clear_area(static_cast<int>(LEFT) + 1, static_cast<int>(TOP) + 1, static_cast<int>(RIGHT) - 1,
               static_cast<int>(BOTTOM) - 1);
    const int first = page * help_page_lines();
    const int rows = std::min(help_page_lines(), PAGER_HELP_LINES - first);
    for (int k = 0; k < rows; ++k) put_cut(static_cast<int>(TOP) + 1 + k, PAGER_HELP[first + k]);
    if (window_height() > 1) {
        con::TEXTATTR(HIGH_INTEN);
        std::string where(1, '(');
        where += std::to_string(page + 1);
        where += '/';
        where += std::to_string(help_pages());
        where += ')';
        put_cut(static_cast<int>(BOTTOM) - 1, page + 1 < help_pages()
                                                  ? where + " Space: on, PgUp: back, another key: close"
                                                  : where + " A key closes the help.");
    }
    park_cursor();
}

bool pages_on() {
    namespace scan = con::key::scan;
    namespace chr = con::key::chr;
    if (CHARCODE == chr::SPACE || CHARCODE == chr::ENTER) return true;
    return (CHARCODE == 0 || CHARCODE == chr::GREY) &&
           (SCANCODE == scan::PGDN || SCANCODE == scan::DOWN || SCANCODE == scan::WHEEL_DOWN);
}
bool pages_back() {
    namespace scan = con::key::scan;
    namespace chr = con::key::chr;
    if (CHARCODE == 'b') return true;
    return (CHARCODE == 0 || CHARCODE == chr::GREY) &&
           (SCANCODE == scan::PGUP || SCANCODE == scan::UP || SCANCODE == scan::WHEEL_UP);
}
// The wheel turned past either end of the help leaves it open.
bool wheel_turned() { return con::key::is_wheel(con::key::code_of(SCANCODE, CHARCODE)); }

}  // namespace

void HELP_SCREEN() {
    over_the_viewer([](bool& resized) {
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
    });
}

void PAGER_HELP_SCREEN() {
    over_the_viewer([](bool& resized) {
        int page = 0;
        for (;;) {
            draw_pager_help(page);
            wait_for_key([&resized, &page] {
                resized = true;
                repaint_at_new_size();
                page = std::min(page, help_pages() - 1);
                draw_pager_help(page);
            });
            if (pages_on() && page + 1 < help_pages()) ++page;
            else if (pages_back()) page = std::max(page - 1, 0);
            else if (!wheel_turned()) return;
        }
    });
}

}  // namespace vyk
