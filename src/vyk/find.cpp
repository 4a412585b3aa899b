#include "vyk/find.h"

#include <cstring>

#include "console/console.h"
#include "vyk/movement.h"
#include "vyk/painter.h"
#include "vyk/prompt.h"
#include "vyk/reader.h"
#include "vyk/reader_place.h"
#include "vyk/scan/scan.h"
#include "vyk/search.h"
#include "vyk/services.h"

namespace vyk {

namespace {

constexpr int STATUS_ROW = 25;

int arg_length() { return static_cast<int>(std::strlen(SEARCH_ARG.data())); }
const unsigned char* arg() { return reinterpret_cast<const unsigned char*>(SEARCH_ARG.data()); }

void restore_status_row() {
    con::PUTTEXT(1, STATUS_ROW, 80, STATUS_ROW, LINE_SAVE.data());
    RESTORE_CURSOR(&MY_CPOS);
}

// Prompts for the search text; false when it came back empty.
bool ask_for_text() {
    con::GOTOXY(1, STATUS_ROW);
    if (CHARCODE == 'S' || CHARCODE == 's') {
        IGNORE_CASE = 0;
        con::CPUTS("Find(case-sen): ");
        con::GOTOXY(17, STATUS_ROW);
    } else {
        IGNORE_CASE = 1;
        con::CPUTS("Find: ");
        con::GOTOXY(7, STATUS_ROW);
    }
    KBDSTRING(reinterpret_cast<unsigned char*>(SEARCH_ARG.data()), 50);
    return arg_length() > 0;
}

void say_not_found() {
    con::GOTOXY(1, STATUS_ROW);
    con::CPUTS("Not found.  <Press a key>");
    con::GOTOXY(80, STATUS_ROW);
    GETKEY();
}

}  // namespace

void FIND_TEXT() {
    con::GETTEXT(1, STATUS_ROW, 80, STATUS_ROW, LINE_SAVE.data());
    SAVE_CURSOR(&MY_CPOS);
    clear_area(1, STATUS_ROW, 80, STATUS_ROW);
    con::TEXTATTR(HIGH_INTEN);

    const bool again = CHARCODE == 'A' || CHARCODE == 'a';
    const bool new_search = arg_length() == 0 || !again;
    if (new_search && !ask_for_text()) {
        restore_status_row();
        return;
    }

    FBUFBLOCK_SAVE = FBUFBLOCK;
    FBUFNDX_SAVE = FBUFNDX;
    START_SAVE = START_OF_FILE;
    EOF_SAVE = EOF_FLAG;
    LINENUM_SAVE = LINE_NUMBER;

    SEARCH_SETUP(arg(), arg_length(), IGNORE_CASE);
    SEARCH_FLAG = 1;

    // A new search from the top of the file finds matches in the first window too.
    if (new_search && LINE_NUMBER == 1) {
        rewind_reader();
    }

    LINES_READ = 0;
    con::GOTOXY(1, STATUS_ROW);
    con::CLREOL();
    con::CPUTS("Looking... ");
    con::REFRESH();

    const bool hit = scan_forward(arg(), arg_length());
    if (hit) {
        LINE_NUMBER = -1;
        SEARCH_FLAG = 2;
        LEFT_RELATIVE_POS = 0;
    } else {
        say_not_found();
    }
    restore_status_row();

    if (hit) {
        SHOWFILE();
    } else {
        LINE_NUMBER = LINENUM_SAVE;
        place_reader(FBUFBLOCK_SAVE, FBUFNDX_SAVE, START_SAVE, EOF_SAVE);
    }
    SEARCH_FLAG = 0;
}

}  // namespace vyk
