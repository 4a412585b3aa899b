#include "vyk/find.h"

#include <algorithm>
#include <cstring>

#include "console/console.h"
#include "vyk/art_view.h"
#include "vyk/movement.h"
#include "vyk/pager_settings.h"
#include "vyk/painter.h"
#include "vyk/pattern/pattern_search.h"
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
    SEARCH_PATTERN = nullptr;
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
    write_on_status_row("Not found.  <Press a key>");
    park_cursor();
}

void say_not_found() {
    write_not_found();
    wait_for_key([] { repaint_under(write_not_found); });
}

// Where the window stood, for a search that finds nothing.
void save_place() {
    FBUFBLOCK_SAVE = FBUFBLOCK;
    FBUFNDX_SAVE = FBUFNDX;
    START_SAVE = START_OF_FILE;
    EOF_SAVE = EOF_FLAG;
    LINENUM_SAVE = LINE_NUMBER;
}

void say_looking() {
    con::GOTOXY(1, status_row());
    con::CLREOL();
    con::CPUTS("Looking... ");
    con::REFRESH();
}

// Back first, so that a new size meanwhile paints the window shown.
void back_and_say_not_found() {
    LINE_NUMBER = LINENUM_SAVE;
    place_reader(FBUFBLOCK_SAVE, FBUFNDX_SAVE, START_SAVE, EOF_SAVE);
    say_not_found();
    restore_status_row();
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

    save_place();

    take_search_text();
    SEARCH_SETUP(searched(), searched_length(), IGNORE_CASE);
    SEARCH_FLAG = 1;

    // A new search from the top of the file finds matches in the first window too.
    if (new_search && LINE_NUMBER == 1) {
        rewind_reader();
    }

    LINES_READ = 0;
    say_looking();

    const bool hit = FOLD_SEARCH ? scan_folding() : scan_forward(searched(), searched_length());
    if (hit) {
        LINE_NUMBER = -1;
        SEARCH_FLAG = 2;
        LEFT_RELATIVE_POS = 0;
        restore_status_row();
        SHOWFILE();
    } else {
        back_and_say_not_found();
    }
    SEARCH_FLAG = 0;
}


namespace {

void prepare_plain_text() {
    take_search_text();
    SEARCH_SETUP(searched(), searched_length(), IGNORE_CASE);
}

bool plain_text_forward() { return FOLD_SEARCH ? scan_folding() : scan_forward(searched(), searched_length()); }

int plain_text_in_next_record() {
    if (!FOLD_SEARCH) return next_record_holds(searched(), searched_length());
    if (FGETRECORD(STRING.data(), STRING_SIZE) == -1) return -1;
    return holds_folded(reinterpret_cast<const unsigned char*>(STRING.data()),
                        static_cast<std::size_t>(string_length()), UTF8_SEARCH_TEXT)
               ? 1
               : 0;
}

// The direction of the last search the pager asked for.
bool last_search_backward = false;

// The letters of code page 437 that are capitals.
bool is_capital(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || c == 0x80 || c == 0x8E || c == 0x8F || c == 0x90 || c == 0x92 ||
           c == 0x99 || c == 0x9A || c == 0xA5;
}

int ignore_case_for(const char* text) {
    using Case = PagerSettings::SearchCase;
    switch (PAGER_SETTINGS.search_case) {
        case Case::ignore: return 1;
        case Case::smart: return std::none_of(text, text + std::strlen(text), [](char c) {
                return is_capital(static_cast<unsigned char>(c));
            }) ? 1 : 0;
        case Case::match: break;
    }
    return 0;
}

const char* pager_prompt = "/";

void write_pager_prompt() {
    con::GOTOXY(1, status_row());
    con::CPUTS(pager_prompt);
}

enum class Typed { nothing, new_text, last_text };

// The text typed after the prompt into SEARCH_ARG; nothing typed is the last
// text again, when there is one.
Typed ask_pager_text(bool backward) {
    pager_prompt = backward ? "\\" : "/";
    write_pager_prompt();
    std::array<char, SEARCH_ARG_SIZE> typed{};
    const int field = std::clamp(last_column() - 1, 2, SEARCH_ARG_SIZE);
    KBDSTRING(reinterpret_cast<unsigned char*>(typed.data()), field, [] { repaint_under(write_pager_prompt); });
    if (typed[0] != 0) {
        SEARCH_ARG = typed;
        return Typed::new_text;
    }
    return arg_length() > 0 ? Typed::last_text : Typed::nothing;
}

const char* pager_message = "";

void write_pager_message() {
    con::GOTOXY(1, status_row());
    con::CPUTS(pager_message);
    park_cursor();
}

void say_pager_message(const char* text) {
    pager_message = text;
    write_pager_message();
    wait_for_key([] { repaint_under(write_pager_message); });
}

// count lines that hold the text, backwards from the window's top: true with
// the reader at the start of the last of them.
bool scan_backward(std::int64_t count) {
    back_to_window_top();
    for (std::int64_t found = 0; found < count;) {
        if (PAGER_MATCHER.pass_back) PAGER_MATCHER.pass_back();
        if (FPREVRECORD() == -1) return false;
        const std::int64_t start = reader_tell();
        const int holds = PAGER_MATCHER.next_record_holds();
        reader_seek(start);
        EOF_FLAG = 0;
        if (holds == 1) ++found;
    }
    START_OF_FILE = reader_tell() == 0 ? 1 : 0;
    return true;
}

bool scan_onward(std::int64_t count, bool after_top) {
    back_to_window_top();
    if (after_top && FGETRECORD(STRING.data(), STRING_SIZE) == -1) return false;
    for (std::int64_t found = 0; found < count; ++found)
        if (!PAGER_MATCHER.scan_forward()) return false;
    // The found record's start, where the window begins.
    FPREVRECORD();
    return true;
}

}  // namespace

PagerMatcher PAGER_MATCHER = pattern_matcher({prepare_plain_text, plain_text_forward, plain_text_in_next_record, nullptr, nullptr});

void PAGER_FIND(PagerSearch how, std::int64_t count) {
    resized_meanwhile = false;
    con::GETTEXT(1, status_row(), last_column(), status_row(), LINE_SAVE.data());
    SAVE_CURSOR(&MY_CPOS);
    clear_status_row();
    con::TEXTATTR(HIGH_INTEN);

    bool again = how == PagerSearch::again || how == PagerSearch::again_reversed;
    if (how == PagerSearch::given) last_search_backward = false;
    if (how == PagerSearch::forward || how == PagerSearch::backward) {
        last_search_backward = how == PagerSearch::backward;
        const Typed typed = ask_pager_text(last_search_backward);
        if (typed == Typed::nothing) return restore_status_row();
        again = typed == Typed::last_text;
    } else if (arg_length() == 0) {
        say_pager_message("No previous search.  <Press a key>");
        return restore_status_row();
    }
    const bool backward = how == PagerSearch::again_reversed ? !last_search_backward : last_search_backward;
    IGNORE_CASE = ignore_case_for(SEARCH_ARG.data());

    save_place();
    PAGER_MATCHER.prepare();
    if (const char* notice = PAGER_MATCHER.notice ? PAGER_MATCHER.notice() : nullptr) say_pager_message(notice);
    SEARCH_FLAG = 1;
    say_looking();

    count = std::max<std::int64_t>(count, 1);
    const bool hit = backward ? scan_backward(count) : scan_onward(count, again);
    if (hit) {
        LINE_NUMBER = reader_tell() == 0 ? 1 : -1;
        LEFT_RELATIVE_POS = 0;
        restore_status_row();
        SEARCH_FLAG = 2;
        // Art is drawn by its own painter, centred on the hit as F's is:
        // that looks for it in the record the reader has just passed.
        if (art_on_view()) {
            FGETRECORD(STRING.data(), STRING_SIZE);
            SHOWFILE();
        } else {
            FILL_WINDOW();
            SHOW_LINE_NUM();
        }
    } else {
        back_and_say_not_found();
    }
    SEARCH_FLAG = 0;
}

}  // namespace vyk
