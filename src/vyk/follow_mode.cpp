#include "vyk/follow_mode.h"

#include <chrono>
#include <cstdint>

#include "console/console.h"
#include "console/keys.h"
#include "vyk/follow_watch.h"
#include "vyk/movement.h"
#include "vyk/name_list.h"
#include "vyk/painter.h"
#include "vyk/position.h"
#include "vyk/reader_place.h"
#include "vyk/screen_size.h"
#include "vyk/spool.h"
#include "vyk/state.h"

namespace vyk {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* FOLLOWING = "Following the end... (a key stops)";

void say_following() {
    con::TEXTATTR(HIGH_INTEN);
    clear_status_row();
    con::GOTOXY(1, status_row());
    con::CPUTS(FOLLOWING);
    park_cursor();
}

// The end as it is now, numbered in the background.
void show_the_end() {
    retake_length();
    FILE_IS_EMPTY = FILESIZE == 0 ? 1 : 0;
    if (FILE_IS_EMPTY == 1) {
        // Nothing left to show: the window is cleared, as of an empty file.
        con::TEXTATTR(LOW_INTEN);
        clear_area(static_cast<int>(LEFT) + 1, static_cast<int>(TOP) + 1, static_cast<int>(RIGHT) - 1,
                   static_cast<int>(BOTTOM) - 1);
        LINE_NUMBER = 1;
        SHOW_LINE_NUM();
        return;
    }
    CHARCODE = 0;
    SCANCODE = con::key::scan::END;
    SHOWFILE();
    number_the_window();
}

// The key that ends following, taken; false for a new size, which is only
// painted at.
bool key_ends_following() {
    if (con::BIOSKEY(0) != con::key::RESIZE) return true;
    repaint_at_new_size();
    show_the_end();
    say_following();
    return false;
}

// The name now stands for another file: the one open is shown to its end,
// then the new one is opened in its place (kept when it cannot be).
void take_the_new_file(const NamedFile& file, FollowWatch& watch) {
    show_the_end();
    const int fd = dos::OPEN_HOST(file.path.c_str());
    if (fd == -1) return;
    dos::CLOSE(FH);
    FH = fd;
    open_reader();
    watch.reopened(FH, 0);
    show_the_end();
}

void follow_file(const NamedFile& file) {
    FollowWatch watch(file.path, FH, FILESIZE, Clock::now());
    for (;;) {
        if (key_waits_by(watch.next_look())) {
            if (key_ends_following()) return;
            continue;
        }
        const FollowWatch::Seen seen = watch.look(Clock::now());
        if (seen.change == FollowWatch::Change::replaced) take_the_new_file(file, watch);
        else if (seen.change != FollowWatch::Change::nothing) show_the_end();
    }
}

void follow_spool(Spool& spool) {
    for (;;) {
        auto next = Clock::now() + FollowWatch::PERIOD;
        bool key = false;
        const std::int64_t before = spool.filled();
        if (spool.complete()) {
            key = key_waits_by(Clock::time_point::max());
        } else {
            // Read on as the input comes, however far past the commands.
            spool.wait_for(INT64_MAX, [&key, next] {
                count_lines_until(Clock::now() + std::chrono::milliseconds(5));
                key = con::KBHIT() != 0;
                return key || Clock::now() >= next;
            });
        }
        if (key) {
            if (key_ends_following()) return;
            continue;
        }
        if (spool.filled() != before) show_the_end();
    }
}

}  // namespace

void FOLLOW() {
    const NamedFile* file = named_file_on_view();
    if (!file) return;
    show_the_end();
    say_following();
    if (file->spool)
        follow_spool(*file->spool);
    else
        follow_file(*file);
    con::TEXTATTR(HIGH_INTEN);
    clear_status_row();
    park_cursor();
}

}  // namespace vyk
