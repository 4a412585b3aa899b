#include "vyk/spool_follow.h"

#include <array>
#include <chrono>
#include <cstdint>

#include "console/console.h"
#include "console/keys.h"
#include "vyk/name_list.h"
#include "vyk/pager_input.h"
#include "vyk/reader.h"
#include "vyk/reader_place.h"
#include "vyk/screen_size.h"
#include "vyk/state.h"

namespace vyk {

namespace {

constexpr auto FIRST_SCREEN_WAIT = std::chrono::milliseconds(100);
constexpr const char* WAITING = "Waiting for the rest of the input... (a key stops the wait)";

// The spool of the file on view; nullptr for a file that is whole.
Spool* spool_on_view() {
    const NamedFile* file = named_file_on_view();
    return file ? file->spool.get() : nullptr;
}

void say_waiting() {
    con::TEXTATTR(HIGH_INTEN);
    con::GOTOXY(1, status_row());
    con::CPUTS(WAITING);
    park_cursor();
    con::REFRESH();
}

void wait_for_the_rest(Spool& spool) {
    if (spool.complete()) return;
    std::array<unsigned char, 2 * con::MAX_SCREEN_COLS> row{};
    con::GETTEXT(1, status_row(), last_column(), status_row(), row.data());
    say_waiting();
    bool resized = false;
    // A key stops the wait; it is taken, so it does nothing else. A new size
    // is no key: the screen is painted at it and the wait goes on.
    spool.wait_for(INT64_MAX, [&resized] {
        if (!con::KBHIT()) return false;
        if (con::BIOSKEY(0) != con::key::RESIZE) return true;
        resized = true;
        repaint_at_new_size();
        say_waiting();
        return false;
    });
    if (resized) clear_status_row();
    else con::PUTTEXT(1, status_row(), last_column(), status_row(), row.data());
}

}  // namespace

void wait_for_first_screen(Spool& spool) {
    const auto since = std::chrono::steady_clock::now();
    spool.wait_for(BLOCK_SIZE, [&spool, since] {
        return std::chrono::steady_clock::now() - since > FIRST_SCREEN_WAIT && (spool.filled() > 0 || con::KBHIT());
    });
}

void let_the_spool_read_on() {
    if (Spool* spool = spool_on_view()) spool->reached(furthest_read());
}

bool follow_the_spool(bool whole_input) {
    // The loader's viewer takes the length once, at the open.
    if (!named_file_on_view()) return false;
    if (Spool* spool = spool_on_view()) {
        if (whole_input)
            wait_for_the_rest(*spool);
        else
            spool->catch_up();
    }
    const std::int64_t before = FILESIZE;
    retake_length();
    // The end a read met was only where the file had come to: paging goes on.
    if (FILESIZE > before) EOF_FLAG = 0;
    // Cut short under the reader: it stands at the new end.
    if (reader_tell() > FILESIZE) place_reader(NUM_BLOCKS - 1, BLOCK_SIZE, 0, 1);
    return FILE_IS_EMPTY == 1 && FILESIZE > 0;
}

void show_the_spool_note() {
    Spool* spool = spool_on_view();
    if (!spool) return;
    if (const std::string note = spool->take_note(furthest_read()); !note.empty()) show_status_message(note);
}

}  // namespace vyk
