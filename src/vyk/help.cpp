/*
 * Saves the whole screen and the cursor, paints the help lines inside the window, waits for one
 * key and puts both back, without moving the file reader.
 */
#include "vyk/help.h"

#include "console/console.h"
#include "vyk/painter.h"
#include "vyk/services.h"
#include "vyk/view.h"

namespace vyk {

void HELP_SCREEN() {
    con::GETTEXT(1, 1, 80, 25, DOS_SCREEN_SAVE_PTR.get());
    SAVE_CURSOR(&DOS_CPOS);
    con::TEXTATTR(LOW_INTEN);
    clear_area(static_cast<int>(LEFT) + 1, static_cast<int>(TOP) + 1, static_cast<int>(RIGHT) - 1,
               static_cast<int>(BOTTOM) - 1);
    for (K = 0; K < HELP_LINES; ++K) {
        // Line K goes to row K + 3, so the last row used is at most BOTTOM - 2.
        if (K + 4 >= BOTTOM) break;
        con::GOTOXY(2, static_cast<int>(K) + 3);
        con::CPUTS(HELP[K].data());
    }
    con::GOTOXY(80, 25);
    GETKEY();
    con::PUTTEXT(1, 1, 80, 25, DOS_SCREEN_SAVE_PTR.get());
    RESTORE_CURSOR(&DOS_CPOS);
}

}  // namespace vyk
