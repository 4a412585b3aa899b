#include "vyk/view.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "vyk/find.h"
#include "vyk/help.h"
#include "vyk/movement.h"
#include "vyk/painter.h"
#include "vyk/reader.h"
#include "vyk/reader_place.h"
#include "vyk/scan/scan.h"
#include "vyk/search.h"
#include "vyk/services.h"
#include "vyk/spool.h"
#include "vyk/utf8_text.h"
#include "vyk/wrap.h"

namespace vyk {

namespace {

constexpr std::size_t SCREEN_BYTES = 80 * 25 * 2;
constexpr std::size_t LIST_BYTES = (MAX_FILES + 1) * NAME_SLOT;
constexpr std::size_t ENCODING_SAMPLE = 64 * 1024;
constexpr auto FIRST_SCREEN_WAIT = std::chrono::milliseconds(100);
constexpr const char* WAITING = "Waiting for the rest of the input... (a key stops the wait)";

// Zero-filled: the block buffer's spare bytes rely on it.
std::unique_ptr<unsigned char[]> take(std::size_t n) {
    std::unique_ptr<unsigned char[]> p(new (std::nothrow) unsigned char[n]);
    if (p) std::memset(p.get(), 0, n);
    return p;
}

// Left as the allocator gives it, so that its pages become resident only as
// they are written: each name slot is written before it is read, and the scan
// reads only what it has read into its buffer.
std::unique_ptr<unsigned char[]> take_untouched(std::size_t n) {
    return std::unique_ptr<unsigned char[]>(new (std::nothrow) unsigned char[n]);
}

void release_buffers() {
    FILE_BUFF_PTR.reset();
    SCREEN_SAVE_PTR.reset();
    DOS_SCREEN_SAVE_PTR.reset();
    FILELIST_PTR.reset();
    LIST_PTR = nullptr;
    SCAN_BUFF_PTR.reset();
}

bool take_buffers() {
    // In this order, each only once the one before it was had.
    FILE_BUFF_PTR = take(FILE_BUFF_SIZE);
    SCREEN_SAVE_PTR = FILE_BUFF_PTR ? take(SCREEN_BYTES) : nullptr;
    DOS_SCREEN_SAVE_PTR = SCREEN_SAVE_PTR ? take(SCREEN_BYTES) : nullptr;
    FILELIST_PTR = DOS_SCREEN_SAVE_PTR ? take_untouched(LIST_BYTES) : nullptr;
    SCAN_BUFF_PTR = FILELIST_PTR ? take_untouched(SCAN_BUFF_SIZE) : nullptr;
    if (SCAN_BUFF_PTR) return true;
    release_buffers();
    return false;
}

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

void collect_names() {
    while (FLAG == 0) {
        const std::size_t n = std::min(FINDBLOCK.ff_name.size(), NAME_SLOT - 1);
        std::memcpy(LIST_PTR, FINDBLOCK.ff_name.data(), n);
        LIST_PTR[n] = 0;
        LIST_PTR += NAME_SLOT;
        if (++COUNT == MAX_FILES) break;
        FLAG = dos::FINDNEXT(&FINDBLOCK);
    }
}

// A line feed among the first block's bytes (up to a NUL) makes it the line
// end; otherwise the carriage return is. Only the bytes read count, so that a
// longer block of an earlier file left in the buffer plays no part.
int choose_line_end() {
    const unsigned char* buff = FILE_BUFF_PTR.get();
    for (int i = 0; i < FBUFBYTES && buff[i] != 0; ++i)
        if (buff[i] == '\n') return 10;
    return 13;
}

void report_open_failure(int error) {
    con::SOUND(800);
    con::DELAY(100);
    con::NOSOUND();
    con::GOTOXY(static_cast<int>(LEFT) + 1, static_cast<int>(TOP) + 1);
    con::TEXTATTR(HIGH_INTEN);
    con::CPUTS(error == dos::ERR_FILE_NOT_FOUND ? NOTFOUND : NOACCESS);
}

bool is_one_of(unsigned char c, const char* set) { return c != 0 && std::strchr(set, c) != nullptr; }

// The spool of the file on view; nullptr for a file that is whole.
Spool* current_spool() {
    if (NAMED_FILES.empty() || FILE_NUM < 1 || FILE_NUM > static_cast<int>(NAMED_FILES.size())) return nullptr;
    return NAMED_FILES[static_cast<std::size_t>(FILE_NUM - 1)].spool.get();
}

// A key stops a wait for input; it is taken, so it does nothing else.
bool key_stops_wait() {
    if (!con::KBHIT()) return false;
    con::BIOSKEY(0);
    return true;
}

// The first screen waits for a block, or for what arrives in the first
// moments of a slow input; while nothing comes, a key ends the wait and is
// the first command.
void wait_for_first_screen(Spool& spool) {
    const auto since = std::chrono::steady_clock::now();
    spool.wait_for(BLOCK_SIZE, [&spool, since] {
        return std::chrono::steady_clock::now() - since > FIRST_SCREEN_WAIT && (spool.filled() > 0 || con::KBHIT());
    });
}

// End and the searches look at all of the input: they wait for the rest of
// it, which a key cuts short at what has arrived.
void wait_for_the_rest(Spool& spool) {
    if (spool.complete()) return;
    std::array<unsigned char, 160> row{};
    con::GETTEXT(1, 25, 80, 25, row.data());
    con::TEXTATTR(HIGH_INTEN);
    con::GOTOXY(1, 25);
    con::CPUTS(WAITING);
    con::GOTOXY(80, 25);
    con::REFRESH();
    spool.wait_for(INT64_MAX, key_stops_wait);
    con::PUTTEXT(1, 25, 80, 25, row.data());
}

// The spool reads on while the viewer waits for a key, as far past what the
// commands have read as it may.
void let_the_spool_read_on() {
    if (Spool* spool = current_spool()) spool->reached(furthest_read());
}

// Every command sees what has arrived by the time it starts, and whatever
// the input has ready of the stretch past the furthest read, so that paging
// on never stops at where the spool paused.
void follow_the_spool() {
    Spool* spool = current_spool();
    if (!spool) return;
    const bool whole_file = is_one_of(CHARCODE, "FfSsAa") ||
                            ((CHARCODE == 0 || CHARCODE == con::key::chr::GREY) && SCANCODE == con::key::scan::END);
    if (whole_file)
        wait_for_the_rest(*spool);
    else
        spool->catch_up();
    const std::int64_t before = FILESIZE;
    retake_length();
    // The end a read met was only where the input had come to: paging goes on.
    if (FILESIZE > before) EOF_FLAG = 0;
    // Opened before anything arrived: the text starts now, and its first
    // block chooses the line end.
    if (FILE_IS_EMPTY == 1 && FILESIZE > 0) {
        FILE_IS_EMPTY = 0;
        rewind_reader();
        LINE_END_CHAR = choose_line_end();
    }
}

// The end of the sample while the locale is still to be asked; -1 when not.
std::int64_t g_locale_waits_past = -1;

// The file's first 64 KiB (what has arrived of them, for a spool) choose
// how it is shown, unless the user chose; nothing later changes it. A sample
// of plain ASCII leaves the choice to the locale, whose files cost a start
// more than all the rest of the guess: ASCII shows the same either way, so
// the locale is asked once anything past the sample may show
// (settle_encoding), and the text is taken as code page 437 meanwhile.
int shown_as_utf8(const named_file& file) {
    if (file.encoding != text_encoding::automatic) return file.encoding == text_encoding::utf8 ? 1 : 0;
    // The scan buffer is free until a search, and already had: the sample
    // asks for no memory that could fail. Only what the read wrote is looked at.
    static_assert(ENCODING_SAMPLE <= SCAN_BUFF_SIZE);
    unsigned char* sample = SCAN_BUFF_PTR.get();
    const ssize_t got = pread(FH, sample, ENCODING_SAMPLE, 0);
    const std::size_t length = got > 0 ? static_cast<std::size_t>(got) : 0;
    switch (classify_sample(sample, length)) {
        case sample_kind::utf8: return 1;
        case sample_kind::ascii: g_locale_waits_past = static_cast<std::int64_t>(length); return 0;
        case sample_kind::other: return 0;
    }
    return 0;
}

void settle_encoding() {
    if (g_locale_waits_past < 0) return;
    g_locale_waits_past = -1;
    TEXT_IS_UTF8 = locale_is_utf8() ? 1 : 0;
}

int open_named(const named_file& file) {
    if (file.spool) {
        wait_for_first_screen(*file.spool);
        return dos::OPEN_DESCRIPTOR(file.spool->read_fd());
    }
    if (file.dos_name) return dos::OPEN(file.path.c_str(), dos::OPEN_READ | dos::OPEN_BINARY | dos::OPEN_DENY_NONE);
    return dos::OPEN_HOST(file.path.c_str());
}

// The DOS name of the current slot of the list, or the named file's path.
std::string current_name() {
    if (!NAMED_FILES.empty()) return NAMED_FILES[static_cast<std::size_t>(FILE_NUM - 1)].path;
    std::string full;
    dos::FNMERGE(&full, DRIVE, PATH, reinterpret_cast<const char*>(LIST_PTR), "");
    return full;
}

// Opens the file in the current slot and paints its top; false (the viewing
// then over) when it cannot be opened.
bool open_current() {
    DRAWBOX();
    const std::string full = current_name();
    // A host name can be longer than FILENAME holds: it is opened whole, and
    // FILENAME keeps the name it was given.
    if (full.size() < sizeof FILENAME) std::memcpy(FILENAME, full.c_str(), full.size() + 1);
    FH = NAMED_FILES.empty()
             ? dos::OPEN(full.c_str(), dos::OPEN_READ | dos::OPEN_BINARY | dos::OPEN_DENY_NONE)
             : open_named(NAMED_FILES[static_cast<std::size_t>(FILE_NUM - 1)]);
    if (FH == -1) {
        report_open_failure(dos::DOS_ERROR);
        GOHOME();
        return false;
    }
    open_reader();
    FILE_IS_EMPTY = FBUFBYTES == 0 ? 1 : 0;
    g_locale_waits_past = -1;
    TEXT_IS_UTF8 = NAMED_FILES.empty() ? 0 : shown_as_utf8(NAMED_FILES[static_cast<std::size_t>(FILE_NUM - 1)]);
    LINE_END_CHAR = choose_line_end();

    con::TEXTATTR(HIGH_INTEN);
    clear_area(1, 25, 80, 25);
    con::GOTOXY(80, 25);
    CHARCODE = 0;
    SCANCODE = con::key::scan::HOME;
    SHOWFILE();
    // A first screen holds far less than a sample, unless the file changed
    // under the guess; then the locale has its say before it shows.
    if (g_locale_waits_past >= 0 && reader_tell() > g_locale_waits_past) {
        settle_encoding();
        CHARCODE = 0;
        SCANCODE = con::key::scan::HOME;
        if (TEXT_IS_UTF8) SHOWFILE();
    }
    return true;
}

// Moves to the neighbouring slot of the list (step +1 or -1) and opens it;
// false when the viewing ended because it could not be opened.
bool open_neighbour(int step) {
    const int target = FILE_NUM + step;
    if (target < 1 || target > COUNT) return true;
    dos::CLOSE(FH);
    if (NAMED_FILES.empty()) LIST_PTR += step * static_cast<std::ptrdiff_t>(NAME_SLOT);
    FILE_NUM = target;
    return open_current();
}

bool is_navigation_key() {
    if (CHARCODE != 0 && CHARCODE != con::key::chr::GREY) return false;
    switch (SCANCODE) {
        case con::key::scan::HOME: case con::key::scan::END: case con::key::scan::PGUP: case con::key::scan::PGDN:
        case con::key::scan::UP: case con::key::scan::DOWN: case con::key::scan::LEFT: case con::key::scan::RIGHT:
            return true;
        default:
            return false;
    }
}

void command_loop() {
    for (;;) {
        let_the_spool_read_on();
        GETKEY();
        settle_encoding();
        // Ahead of the spool: leaving waits for nothing the input does.
        if (CHARCODE == con::key::chr::ESC || is_one_of(CHARCODE, "XxQq")) {
            dos::CLOSE(FH);
            XESC = 1;
            GOHOME();
            return;
        }
        follow_the_spool();
        if (is_one_of(CHARCODE, "Ww")) {
            WRAP_TOGGLE();
            SHOWFILE();
        } else if (CHARCODE == '?' || (CHARCODE == 0 && SCANCODE == con::key::scan::F1)) {
            HELP_SCREEN();
        } else if (is_navigation_key() || CHARCODE == con::key::chr::SPACE || CHARCODE == con::key::chr::ENTER) {
            SHOWFILE();
        } else if (is_one_of(CHARCODE, "FfSsAa")) {
            FIND_TEXT();
        } else if (is_one_of(CHARCODE, "Nn")) {
            if (!open_neighbour(+1)) return;
        } else if (is_one_of(CHARCODE, "Pp")) {
            if (!open_neighbour(-1)) return;
        }
    }
}

}  // namespace

void GOHOME() {
    if (XESC == 0) {
        con::TEXTATTR(HIGH_INTEN);
        con::GOTOXY(1, 25);
        con::CPUTS(PRESSKEY);
        GETKEY();
    }
    if (KEEP_LAST_SCREEN) {
        clear_area(1, 25, 80, 25);
        RESTORE_CURSOR(&CURSOR_DATA);
        con::GOTOXY(1, 25);
    } else {
        con::PUTTEXT(1, 1, 80, 25, SCREEN_SAVE_PTR.get());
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
    con::GETTEXT(1, 1, 80, 25, SCREEN_SAVE_PTR.get());
    SAVE_CURSOR(&CURSOR_DATA);
    TOP = 1;
    LEFT = 0;
    BOTTOM = 25;
    RIGHT = 81;

    if (!NAMED_FILES.empty()) {
        SCREEN_WIDTH = 80;
        COUNT = static_cast<int>(NAMED_FILES.size());
        FILE_NUM = 1;
        if (!open_current()) return;
        command_loop();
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
    SCREEN_WIDTH = 80;
    dos::FNSPLIT(FILENAME, &DRIVE, &PATH, &NAME, &EXT);
    collect_names();
    LIST_PTR = FILELIST_PTR.get();
    FILE_NUM = 1;

    if (!open_current()) return;
    command_loop();
}

}  // namespace vyk
