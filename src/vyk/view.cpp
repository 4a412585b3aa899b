#include "vyk/view.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "vyk/art_view.h"
#include "vyk/buffers.h"
#include "vyk/command_keys.h"
#include "vyk/encoding_guess.h"
#include "vyk/find.h"
#include "vyk/follow_mode.h"
#include "vyk/help.h"
#include "vyk/movement.h"
#include "vyk/name_list.h"
#include "vyk/pager_settings.h"
#include "vyk/painter.h"
#include "vyk/pager_input.h"
#include "vyk/pager_movement.h"
#include "vyk/position.h"
#include "vyk/reader_place.h"
#include "vyk/scan/scan.h"
#include "vyk/screen_size.h"
#include "vyk/services.h"
#include "vyk/spool.h"
#include "vyk/spool_follow.h"
#include "vyk/wrap.h"

namespace vyk {

namespace {

void choose_colours() {
    if (GET_VIDEO_MODE() == 7) {
        LOW_INTEN = 0x07;
        HIGH_INTEN = 0x0F;
        FOUND_ATTR = 0x70;
    } else {
        LOW_INTEN = 0x02;
        HIGH_INTEN = 0x03;
        FOUND_ATTR = 0x0C;
    }
}

// The line end as the kind of text tells it from the file's first bytes: the
// block loaded, or the sample read into the scan buffer, free until a search.
// Only the bytes read count, so that a longer block of an earlier file left
// in the buffer plays no part.
int choose_line_end() {
    if (TEXT_KIND.line_end_rule == LineEndRule::first_block || !SCAN_BUFF_PTR)
        return TEXT_KIND.line_end_for(FILE_BUFF_PTR.get(), static_cast<std::size_t>(FBUFBYTES));
    const ssize_t got = pread(FH, SCAN_BUFF_PTR.get(), ENCODING_SAMPLE, 0);
    return TEXT_KIND.line_end_for(SCAN_BUFF_PTR.get(), got > 0 ? static_cast<std::size_t>(got) : 0);
}

// Why the file on view could not be opened, for the wait that follows.
const char* open_failure = "";

void report_open_failure(int error) {
    open_failure = error == dos::ERR_FILE_NOT_FOUND ? NOTFOUND : NOACCESS;
    warn_in_window(open_failure);
}

void settle_encoding(EncodingGuess& encoding) {
    if (const auto utf8 = encoding.settle()) TEXT_IS_UTF8 = *utf8 ? 1 : 0;
}

int open_named(const NamedFile& file) {
    if (file.spool) {
        wait_for_first_screen(*file.spool);
        return dos::OPEN_DESCRIPTOR(file.spool->read_fd());
    }
    if (file.dos_name) return dos::OPEN(file.path.c_str(), dos::OPEN_READ | dos::OPEN_BINARY | dos::OPEN_DENY_NONE);
    return dos::OPEN_HOST(file.path.c_str());
}

// Opens the file in the current slot and paints its top; false (the viewing
// then over) when it cannot be opened.
bool open_current(EncodingGuess& encoding) {
    DRAWBOX();
    const std::string full = name_on_view();
    // A host name can be longer than FILENAME holds: it is opened whole, and
    // FILENAME keeps the name it was given.
    if (full.size() < sizeof FILENAME) std::memcpy(FILENAME, full.c_str(), full.size() + 1);
    const NamedFile* named = named_file_on_view();
    if (named) con::set_title(named->shown);
    FH = named ? open_named(*named) : dos::OPEN(full.c_str(), dos::OPEN_READ | dos::OPEN_BINARY | dos::OPEN_DENY_NONE);
    if (FH == -1) {
        report_open_failure(dos::DOS_ERROR);
        GOHOME();
        return false;
    }
    open_reader();
    take_art(named);
    FILE_IS_EMPTY = FBUFBYTES == 0 ? 1 : 0;
    // The scan buffer is free until a search, and already had: the sample
    // asks for no memory that could fail.
    static_assert(ENCODING_SAMPLE <= SCAN_BUFF_SIZE);
    const TextEncoding asked = named && !art_on_view() ? named->encoding : TextEncoding::cp437;
    TEXT_IS_UTF8 = encoding.start(asked, FH, SCAN_BUFF_PTR.get()) ? 1 : 0;
    LINE_END_CHAR = choose_line_end();

    con::TEXTATTR(HIGH_INTEN);
    clear_status_row();
    park_cursor();
    CHARCODE = 0;
    SCANCODE = con::key::scan::HOME;
    SHOWFILE();
    // A first screen holds far less than a sample, unless the file changed
    // under the guess; then the locale has its say before it shows.
    if (encoding.passed(reader_tell())) {
        settle_encoding(encoding);
        CHARCODE = 0;
        SCANCODE = con::key::scan::HOME;
        if (TEXT_IS_UTF8) SHOWFILE();
    }
    return true;
}

// Moves to the neighbouring slot of the list (step +1 or -1) and opens it;
// false when the viewing ended because it could not be opened.
bool open_neighbour(int step, EncodingGuess& encoding) {
    if (!has_neighbour(step)) return true;
    dos::CLOSE(FH);
    move_to_neighbour(step);
    return open_current(encoding);
}

// Opened before anything arrived: the text starts now, and its first block
// chooses the line end.
void start_late_text() {
    FILE_IS_EMPTY = 0;
    rewind_reader();
    LINE_END_CHAR = choose_line_end();
}

void quit_viewing() {
    dos::CLOSE(FH);
    XESC = 1;
    GOHOME();
}

void home_command() {
    CHARCODE = 0;
    SCANCODE = con::key::scan::HOME;
    SHOWFILE();
}

void line_command(std::int64_t n) {
    if (!to_line(n)) show_status_message("The file has no line " + std::to_string(n) + ".");
}

// :e NAME: the files it stands for come after the one on view, and the
// first of them is shown.
bool examine_command(EncodingGuess& encoding) {
    std::string name, problem;
    if (!ask_for_name(&name)) return true;
    std::vector<NamedFile> files;
    if (RESOLVE_TYPED_NAME) files = RESOLVE_TYPED_NAME(name, &problem);
    if (files.empty()) {
        show_status_message(problem.empty() ? "No file matches " + name + "." : problem);
        return true;
    }
    insert_after_view(std::move(files));
    return open_neighbour(+1, encoding);
}

// False when the viewing ended.
bool colon_command(ColonCommand c, EncodingGuess& encoding) {
    switch (c) {
        case ColonCommand::next_file: return open_neighbour(+1, encoding);
        case ColonCommand::previous_file: return open_neighbour(-1, encoding);
        case ColonCommand::first_file: return open_neighbour(1 - FILE_NUM, encoding);
        case ColonCommand::examine: return examine_command(encoding);
        case ColonCommand::quit: quit_viewing(); return false;
        case ColonCommand::none: return true;
    }
    return true;
}

// A notch of the wheel moves as Down or Up pressed this many times, as far
// as most programs scroll a notch.
constexpr int WHEEL_LINES = 3;

void wheel_command() {
    const unsigned char arrow = SCANCODE == con::key::scan::WHEEL_UP ? con::key::scan::UP : con::key::scan::DOWN;
    for (int i = 0; i < WHEEL_LINES; ++i) {
        CHARCODE = con::key::chr::GREY;
        SCANCODE = arrow;
        SHOWFILE();
    }
}

// The lines d and u move: the last count given to either, else half a screen.
std::int64_t half_page = 0;

// One of the pager's commands; false when the viewing ended.
bool pager_command(const PagerKey& key, EncodingGuess& encoding) {
    const std::int64_t count = key.count;
    const std::int64_t lines = std::max<std::int64_t>(count, 1);
    const std::int64_t page = count > 0 ? count : window_height();
    switch (key.command) {
        case PagerCommand::search_forward: PAGER_FIND(PagerSearch::forward, count); break;
        case PagerCommand::search_backward: PAGER_FIND(PagerSearch::backward, count); break;
        case PagerCommand::next_match: PAGER_FIND(PagerSearch::again, count); break;
        case PagerCommand::previous_match: PAGER_FIND(PagerSearch::again_reversed, count); break;
        case PagerCommand::to_start: count > 0 ? line_command(count) : home_command(); break;
        case PagerCommand::to_end: count > 0 ? line_command(count) : to_last_screen(); break;
        case PagerCommand::to_percent: to_percent(count); break;
        case PagerCommand::lines_down: move_lines(lines); break;
        case PagerCommand::lines_up: move_lines(-lines); break;
        case PagerCommand::page_forward: move_lines(page); break;
        case PagerCommand::page_back: move_lines(-page); break;
        case PagerCommand::half_forward:
        case PagerCommand::half_back:
            if (count > 0) half_page = count;
            move_lines((half_page > 0 ? half_page : half_screen()) *
                       (key.command == PagerCommand::half_back ? -1 : 1));
            break;
        case PagerCommand::repaint: repaint_at_new_size(); break;
        case PagerCommand::help: PAGER_HELP_SCREEN(); break;
        case PagerCommand::position: show_status_message(position_text()); break;
        case PagerCommand::colon: return colon_command(key.colon, encoding);
        case PagerCommand::digit:
        case PagerCommand::none: break;
    }
    return true;
}

// Where the pager's command line asks the first file to start.
void start_where_asked() {
    using Start = PagerSettings::Start;
    switch (PAGER_SETTINGS.start) {
        case Start::top: break;
        case Start::line: line_command(PAGER_SETTINGS.start_line); break;
        case Start::end: to_last_screen(); break;
        case Start::search: {
            SEARCH_ARG.fill(0);
            const std::string& text = PAGER_SETTINGS.start_search;
            std::copy_n(text.begin(), std::min(text.size(), SEARCH_ARG.size() - 1), SEARCH_ARG.begin());
            PAGER_FIND(PagerSearch::given, 1);
            break;
        }
    }
}

void command_loop(EncodingGuess& encoding) {
    for (;;) {
        let_the_spool_read_on();
        if (PAGER_KEYS) show_the_spool_note();
        // The line number is counted while no key waits.
        while (!key_waits_by(std::chrono::steady_clock::time_point::max())) {
        }
        GETKEY();
        settle_encoding(encoding);
        if (PAGER_KEYS) {
            clear_status_message();
            const PagerKey key = read_pager_key();
            if (key.command != PagerCommand::none) {
                if (follow_the_spool(needs_whole_input(key.command, key.count))) start_late_text();
                if (!pager_command(key, encoding)) return;
                number_the_window();
                continue;
            }
        }
        const Command c = command_of_key(CHARCODE, SCANCODE);
        // Ahead of the spool: leaving waits for nothing the input does.
        if (c == Command::quit) {
            quit_viewing();
            return;
        }
        if (follow_the_spool(needs_whole_input(c))) start_late_text();
        if (c == Command::resize) {
            repaint_at_new_size();
        } else if (c == Command::wrap) {
            WRAP_TOGGLE();
            SHOWFILE();
        } else if (c == Command::help) {
            PAGER_KEYS ? PAGER_HELP_SCREEN() : HELP_SCREEN();
        } else if (c == Command::move || c == Command::move_to_end) {
            SHOWFILE();
        } else if (c == Command::wheel) {
            wheel_command();
        } else if (c == Command::find) {
            FIND_TEXT();
        } else if (c == Command::next_file || c == Command::previous_file) {
            if (!open_neighbour(c == Command::next_file ? +1 : -1, encoding)) return;
        } else if (c == Command::follow) {
            FOLLOW();
        }
        number_the_window();
    }
}

// The first file of the list, then the commands.
void view_the_list() {
    EncodingGuess encoding;
    if (!open_current(encoding)) return;
    if (PAGER_KEYS) {
        // The top of an input still arriving shows before the spool catches
        // up: a fast writer would otherwise hold it back for the whole
        // read-ahead.
        if (const NamedFile* named = named_file_on_view(); named && named->spool && !named->spool->complete())
            con::REFRESH();
        // The start asked for may need the whole of an input still arriving.
        if (follow_the_spool(PAGER_SETTINGS.start != PagerSettings::Start::top)) start_late_text();
        start_where_asked();
    }
    if (PAGER_SETTINGS.follow) FOLLOW();
    number_the_window();
    command_loop(encoding);
}

}  // namespace

void GOHOME() {
    drop_art();
    if (XESC == 0) {
        const auto press_key = [] {
            con::TEXTATTR(HIGH_INTEN);
            write_on_status_row(PRESSKEY);
        };
        press_key();
        // No file is open: at a new size the frame shows why again.
        wait_for_key([press_key] {
            take_screen_geometry();
            DRAWBOX();
            write_in_window(open_failure);
            press_key();
        });
    }
    if (KEEP_LAST_SCREEN) {
        clear_status_row();
        RESTORE_CURSOR(&CURSOR_DATA);
        con::GOTOXY(1, status_row());
    } else {
        put_back_screen(SCREEN_SAVE_PTR.get());
        RESTORE_CURSOR(&CURSOR_DATA);
    }
    release_buffers();
}

void VIEW() {
    // Every viewing starts afresh, so that a failed open waits for a key.
    XESC = 0;
    choose_colours();
    if (!take_buffers()) {
        con::STDOUT_WRITE("Insufficient memory.\n");
        con::GETCH();
        return;
    }
    LIST_PTR = FILELIST_PTR.get();
    COUNT = 0;
    save_screen(SCREEN_SAVE_PTR.get());
    SAVE_CURSOR(&CURSOR_DATA);
    take_screen_geometry();

    if (!NAMED_FILES.empty()) {
        COUNT = static_cast<int>(NAMED_FILES.size());
        FILE_NUM = 1;
        view_the_list();
        return;
    }
    FLAG = dos::FINDFIRST(FILENAME, &FINDBLOCK, 0);
    if (FLAG != 0) {
        char message[8];
        std::snprintf(message, sizeof message, "\n%s\n", NOTFOUND);
        con::STDOUT_WRITE(message);
        release_buffers();
        con::SOUND(200);
        con::DELAY(10);
        con::NOSOUND();
        return;
    }
    dos::FNSPLIT(FILENAME, &DRIVE, &PATH, &NAME, &EXT);
    collect_names();
    LIST_PTR = FILELIST_PTR.get();
    FILE_NUM = 1;

    view_the_list();
}

}  // namespace vyk
