#include "vyk/find.h"

#include <cstring>

#include "console/console.h"
#include "vyk/movement.h"
#include "vyk/painter.h"
#include "vyk/prompt.h"
#include "vyk/reader.h"
#include "vyk/reader_place.h"
#include "vyk/scan/scan.h"
#include "vyk/screen_size.h"
#include "vyk/search.h"
#include "vyk/shown_search.h"
#include "vyk/services.h"
#include "vyk/utf8_text.h"

namespace vyk {

namespace {

int arg_length() { return static_cast<int>(std::strlen(SEARCH_ARG.data())); }

// The search text as the file holds it: typed in code page 437, it is
// UTF-8 in UTF-8 text.
int searched_length() { return TEXT_IS_UTF8 ? static_cast<int>(UTF8_SEARCH_TEXT.size()) : arg_length(); }
const unsigned char* searched() {
    return reinterpret_cast<const unsigned char*>(TEXT_IS_UTF8 ? UTF8_SEARCH_TEXT.data() : SEARCH_ARG.data());
}

void take_search_text() {
    if (TEXT_IS_UTF8 == 0) {
        FOLD_SEARCH = 0;
        return;
    }
    UTF8_SEARCH_TEXT = cp437_to_utf8(SEARCH_ARG.data());
    const bool beyond_ascii = arg_length() != static_cast<int>(UTF8_SEARCH_TEXT.size());
    FOLD_SEARCH = IGNORE_CASE && beyond_ascii ? 1 : 0;
    if (FOLD_SEARCH)
        UTF8_SEARCH_TEXT = fold_utf8(reinterpret_cast<const unsigned char*>(UTF8_SEARCH_TEXT.data()),
                                     UTF8_SEARCH_TEXT.size());
}

// F on UTF-8 text with letters beyond ASCII: record by record, each folded,
// leaving the reader as the scan would.
bool scan_folding() {
    for (;;) {
        if (FGETRECORD(STRING.data(), STRING_SIZE) == -1) return false;
        if (record_holds_search(reinterpret_cast<const unsigned char*>(STRING.data()),
                                static_cast<std::size_t>(string_length())))
            return true;
    }
}

// Set when the screen took a new size during the command: the status row
// saved is then not the one to put back.
bool resized_meanwhile = false;

void restore_status_row() {
    if (resized_meanwhile) {
        clear_status_row();
        park_cursor();
        return;
    }
    con::PUTTEXT(1, status_row(), last_column(), status_row(), LINE_SAVE.data());
    RESTORE_CURSOR(&MY_CPOS);
}

// The viewer at a new size, and the status row as the command has it.
void repaint_under(void (*status)()) {
    resized_meanwhile = true;
    repaint_at_new_size();
    con::TEXTATTR(HIGH_INTEN);
    status();
}

// The prompt; the cursor after it, where the field starts.
void write_prompt() {
    con::GOTOXY(1, status_row());
    if (IGNORE_CASE == 0) {
        con::CPUTS("Find(case-sen): ");
        con::GOTOXY(17, status_row());
    } else {
        con::CPUTS("Find: ");
        con::GOTOXY(7, status_row());
    }
}

// Prompts for the search text; false when it came back empty.
bool ask_for_text() {
    IGNORE_CASE = CHARCODE == 'S' || CHARCODE == 's' ? 0 : 1;
    write_prompt();
    KBDSTRING(reinterpret_cast<unsigned char*>(SEARCH_ARG.data()), 50, [] { repaint_under(write_prompt); });
    return arg_length() > 0;
}

void write_not_found() {
    con::GOTOXY(1, status_row());
    con::CPUTS("Not found.  <Press a key>");
    park_cursor();
}

void say_not_found() {
    write_not_found();
    wait_for_key([] { repaint_under(write_not_found); });
}

}  // namespace

void FIND_TEXT() {
    resized_meanwhile = false;
    con::GETTEXT(1, status_row(), last_column(), status_row(), LINE_SAVE.data());
    SAVE_CURSOR(&MY_CPOS);
    clear_status_row();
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

    take_search_text();
    SEARCH_SETUP(searched(), searched_length(), IGNORE_CASE);
    SEARCH_FLAG = 1;

    // A new search from the top of the file finds matches in the first window too.
    if (new_search && LINE_NUMBER == 1) {
        rewind_reader();
    }

    LINES_READ = 0;
    con::GOTOXY(1, status_row());
    con::CLREOL();
    con::CPUTS("Looking... ");
    con::REFRESH();

    const bool hit = FOLD_SEARCH ? scan_folding() : scan_forward(searched(), searched_length());
    if (hit) {
        LINE_NUMBER = -1;
        SEARCH_FLAG = 2;
        LEFT_RELATIVE_POS = 0;
        restore_status_row();
        SHOWFILE();
    } else {
        // Back first, so that a new size meanwhile paints the window shown.
        LINE_NUMBER = LINENUM_SAVE;
        place_reader(FBUFBLOCK_SAVE, FBUFNDX_SAVE, START_SAVE, EOF_SAVE);
        say_not_found();
        restore_status_row();
    }
    SEARCH_FLAG = 0;
}

}  // namespace vyk
