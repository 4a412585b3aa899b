#include "vyk/position.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "console/console.h"
#include "toolkit/draw.h"
#include "vyk/painter.h"
#include "vyk/reader_place.h"
#include "vyk/scan/line_count.h"
#include "vyk/scan/scan.h"
#include "vyk/screen_size.h"
#include "vyk/state.h"

namespace vyk {

namespace {

using Clock = std::chrono::steady_clock;

// How long one step of the count may read before the keyboard is looked at.
constexpr auto COUNT_STEP = std::chrono::milliseconds(20);
// How often a wait with nothing to count looks at the keyboard.
constexpr auto KEY_LOOK = std::chrono::milliseconds(10);

// The count of the line ends before `place`, in the file opened `opening`-th;
// the unnumbered moves since it began add `moved`.
struct Numbering {
    enum class State { none, counting, known } state = State::none;
    std::unique_ptr<LineCount> count;
    std::int64_t opening = -1;
    std::int64_t place = 0;
    std::int64_t fills = -1;  // WINDOW_FILLS when the place was taken
    std::int64_t moved = 0;
};
Numbering numbering;

void count_from(std::int64_t place) {
    if (!numbering.count || numbering.opening != reader_openings()) {
        // The scan buffer, the viewer's already, is free between searches.
        static_assert(SCAN_BUFF_SIZE >= LineCount::READ_SIZE);
        numbering.count =
            std::make_unique<LineCount>(FH, static_cast<unsigned char>(LINE_END_CHAR), SCAN_BUFF_PTR.get());
        numbering.opening = reader_openings();
    }
    // A place further on keeps what was counted before it.
    numbering.count->count_to(place);
    numbering.place = place;
    numbering.fills = WINDOW_FILLS;
    numbering.moved = 0;
    numbering.state = numbering.count->progress().done ? Numbering::State::known : Numbering::State::counting;
}

// The number the title row shows: the movement commands', else the count's.
std::int64_t shown_number() {
    if (LINE_NUMBER != -1 || numbering.state != Numbering::State::known) return LINE_NUMBER;
    return std::max<std::int64_t>(numbering.count->progress().line_ends + 1 + numbering.moved, 1);
}

// Percent of what is known of the file that lies above the window's bottom.
std::string percentage() {
    if (FILESIZE <= 0) return "";
    const std::int64_t at = std::clamp<std::int64_t>(reader_tell(), 0, FILESIZE);
    return std::to_string(at * 100 / FILESIZE) + "%";
}

}  // namespace

bool in_pager() { return !NAMED_FILES.empty(); }

void number_the_window() {
    if (!in_pager() || LINE_NUMBER != -1 || FILE_IS_EMPTY == 1) {
        numbering.state = Numbering::State::none;
        return;
    }
    if (numbering.state == Numbering::State::none || numbering.fills != WINDOW_FILLS ||
        numbering.opening != reader_openings()) {
        count_from(WINDOW_TOP_AT);
        SHOW_LINE_NUM();
    }
}

void note_unnumbered_move(int amount) {
    if (numbering.state != Numbering::State::none) numbering.moved += amount;
}

bool counting_lines() { return numbering.state == Numbering::State::counting; }

void count_lines_until(Clock::time_point deadline) {
    if (!counting_lines()) return;
    if (numbering.count->step({INT64_MAX, deadline}).done) {
        numbering.state = Numbering::State::known;
        SHOW_LINE_NUM();
    }
}

bool key_waits_by(Clock::time_point until) {
    for (;;) {
        if (!counting_lines() && until == Clock::time_point::max()) return true;
        if (con::KBHIT()) return true;
        const auto now = Clock::now();
        if (now >= until) return false;
        if (counting_lines()) {
            count_lines_until(std::min(until, now + COUNT_STEP));
        } else {
            con::REFRESH();
            std::this_thread::sleep_for(std::min<Clock::duration>(until - now, KEY_LOOK));
        }
    }
}

void show_pager_position() {
    const std::int64_t n = shown_number();
    const std::string number = n == -1 ? "" : std::to_string(n);
    char field[32];
    std::snprintf(field, sizeof field, "%5s", number.c_str());
    const std::string place = percentage();
    const int width = static_cast<int>(SCREEN_WIDTH);
    // "Line: (" from column 2, then the number and ")"; the percentage ends
    // the row.
    const int field_end = 9 + static_cast<int>(std::strlen(field));  // the ")"
    const int place_from = width + 1 - static_cast<int>(place.size());
    // The title is centred where DRAWBOX centres it, clear of both.
    const int half = std::max(0, std::min(40 - field_end - 2, place_from - 40 - 2));
    const std::size_t room = std::min<std::size_t>(title_room(), static_cast<std::size_t>(2 * half));

    con::GOTOXY(1, 1);
    con::TEXTBACKGROUND(15);
    con::CLREOL();
    con::TEXTCOLOR(4);
    con::GOTOXY(2, 1);
    con::CPUTS("Line: (");
    con::TEXTCOLOR(0);
    con::CPUTS(field);
    con::TEXTCOLOR(4);
    con::CPUTS(")");
    con::TEXTCOLOR(1);
    const std::string title = title_text(room);
    if (!title.empty()) tk::CENTER(title.c_str(), 1);
    con::TEXTCOLOR(0);
    if (!place.empty() && place_from > field_end + 1) {
        con::GOTOXY(place_from, 1);
        con::CPUTS(place.c_str());
    }
    park_cursor();
    con::TEXTBACKGROUND(BG_COL);
}

}  // namespace vyk
