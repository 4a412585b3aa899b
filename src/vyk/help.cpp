#include "vyk/help.h"

#include <algorithm>

#include "console/console.h"
#include "vyk/painter.h"
#include "vyk/screen_size.h"
#include "vyk/services.h"
#include "vyk/view.h"

namespace vyk {

namespace {

void draw_help() {
    con::TEXTATTR(LOW_INTEN);
    clear_area(static_cast<int>(LEFT) + 1, static_cast<int>(TOP) + 1, static_cast<int>(RIGHT) - 1,
               static_cast<int>(BOTTOM) - 1);
    for (K = 0; K < HELP_LINES; ++K) {
        if (K + 4 >= BOTTOM) break;
        con::GOTOXY(2, static_cast<int>(K) + 3);
        // A screen narrower than the lines cuts them at its edge.
        HelpLine line = HELP[K];
        line[static_cast<std::size_t>(std::clamp(last_column() - 1, 0, HELP_WIDTH))] = '\0';
        con::CPUTS(line.data());
    }
    park_cursor();
}

}  // namespace

void HELP_SCREEN() {
    const bool saved = save_screen(DOS_SCREEN_SAVE_PTR.get());
    SAVE_CURSOR(&DOS_CPOS);
    draw_help();
    bool resized = false;
    wait_for_key([&resized] {
        resized = true;
        repaint_at_new_size();
        draw_help();
    });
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
