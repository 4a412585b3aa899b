// The viewer's state: every variable that VIEW and the units under it keep,
// grouped by the unit that owns it, each defined here once. Their values live
// for the whole run; those that no viewing sets up again (the wrap mode, the
// search text and its case mode) carry over from one viewing to the next.
// Tests may set them directly. The names in capitals are the viewing's own;
// those in lower case, a unit's bookkeeping that no other unit touches.
//
// The fast scan's own state lives with the scan (vyk/scan/).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "dos/files.h"
#include "vyk/ansi/style.h"
#include "vyk/scan/record_filter.h"
#include "vyk/text_kind.h"

namespace vyk {

constexpr int STRING_SIZE = 1000;
constexpr int SEARCH_ARG_SIZE = 81;

// A saved hardware cursor: position (row high, column low, from 0) and shape
// (first scan line high, last low), as INT 10h 03h reports them.
struct csavetype {
    std::uint16_t curloc;
    std::uint16_t curmode;
};

// --- The reader (reader.h) --------------------------------------------------

inline int FH = -1;                    // DOS handle of the open file
inline std::int64_t FILESIZE = 0;      // its length, taken right after the open (a spool's afresh)
inline std::int64_t NUM_BLOCKS = 0;    // (FILESIZE + 4095) / 4096; 0 for an empty file
inline std::int64_t TEMP_LONG = 0;     // scratch for the block count

// The block buffer, FILE_BUFF_SIZE bytes, zero-filled. VIEW takes it first
// of its buffers from a non-throwing new (none means "Insufficient memory.")
// and GOHOME releases it with the others, as does a viewing that ends
// before it starts (the buffers not all had, no file matching the name).
// Without a buffer every load delivers nothing, so the reader is at its end.
inline std::unique_ptr<unsigned char[]> FILE_BUFF_PTR;

inline std::int64_t FBUFBLOCK = 0;     // number of the block in the buffer
inline int FBUFBYTES = 0;              // bytes the last load delivered (0..4096)
inline int FBUFNDX = 0;                // index of the next byte; 0..FBUFBYTES

inline int EOF_FLAG = 0;               // a forward read met the end (0 at start)
inline int START_OF_FILE = 1;          // a step back met the start (1 at start)
inline int LINE_END_CHAR = 0;          // 10 or 13, chosen by VIEW for TEXT_KIND
// The kind of text on view: the loader's, unless the pager's start sets its own.
inline TextKind TEXT_KIND = DOS_TEXT;
inline int WRAP_MODE = 0;              // 0: records cut; 1: wrapped into display lines
inline unsigned SCREEN_WIDTH = 80;     // width of a display line: the screen's (80 in the loader)
inline int LINES_READ = 0;             // display lines passed over since reset
inline int RCDS_READ = 0;              // records passed over since reset
// A record longer than STRING holds (a line of any length) is read past
// whole; STRING then holds its characters from column STRING_FROM on, the
// shift's part of it, and RECORD_COLUMNS tells the columns the record shows
// in. RECORD_IN_STRING: STRING holds the record from its start to its end.
inline std::int64_t STRING_FROM = 0;
inline bool RECORD_IN_STRING = true;
// A wrapped row of styled text: STRING holds its line from the start, so
// that the colours carry, and the row shows from this shown column on.
inline std::size_t STRING_ROW_SKIP = 0;
// The colours STRING's text starts in: a wrapped row of a styled line read
// from the row's own start goes on in the colours the row before left.
inline ansi::Style STRING_STYLE;
// The columns a record read passes before it stores, set only while the
// painter reads what it shows (ShownReads, painter.h).
inline std::int64_t RECORD_SHIFT = 0;
inline std::int64_t RECORD_COLUMNS = 0;

// The line buffer. After a successful read it holds the text, and every byte
// behind it is NUL. Reads into STRING clear only what the previous text used,
// so whoever else writes into it must keep that rule.
inline std::array<char, STRING_SIZE> STRING{};
// STRING may hold bytes other than NUL below this index, and none from it on.
inline std::size_t string_dirty = 0;

// A range of the file's bytes that the block loads may copy instead of
// reading them again (reader_place.h, lend_read_bytes).
struct LentBytes {
    const unsigned char* data = nullptr;
    std::int64_t from = 0, to = 0;
};
inline LentBytes read_bytes_lent;

// One record as FGETRECORD reads it (a line of more than STRING_SIZE - 1
// characters is several), with the file offsets of its rows' starts: the
// record that the wrapped UTF-8 steps last broke into rows.
struct WrappedRecord {
    std::array<unsigned char, STRING_SIZE> text{};
    std::array<int, STRING_SIZE> raw_of{};
    int length = 0;
    std::int64_t from = 0;
    std::vector<std::size_t> row_starts;  // indexes in text

    std::int64_t row_offset(std::size_t row) const {
        return row == 0 ? from : from + raw_of[row_starts[row]];
    }
};
inline WrappedRecord utf8_wrap_record;

// --- The viewing: set-up, command loop and help screen (view.h, help.h,
// name_list.h) ------------------------------------------------------------

// The name to view, wildcards allowed; the open step leaves the full name of
// the file being viewed in it.
inline char FILENAME[80] = {};
// FILENAME split; every listed name is joined to DRIVE and PATH.
inline std::string DRIVE, PATH, NAME, EXT;

// The files the standalone viewer was given, paged in this order in place of
// FILENAME's matches when there are any; the title row then shows the name of
// the one on view where the loader's shows TITLE.
class Spool;
enum class TextEncoding { automatic, cp437, utf8 };
struct NamedFile {
    std::string path;     // a host path as the user gave it, or a DOS name
    bool dos_name = false;
    std::shared_ptr<Spool> spool;  // input kept as it arrives, in place of path
    std::string shown;    // the name for the title row
    TextEncoding encoding = TextEncoding::automatic;
};
inline std::vector<NamedFile> NAMED_FILES;
// 1 while the file on view is UTF-8 text, shown translated to the PC's
// glyphs; LEFT_RELATIVE_POS then counts display columns. The loader's 0.
inline int TEXT_IS_UTF8 = 0;

inline dos::ffblk FINDBLOCK{};
inline int FLAG = 0;

// One slot per matching name (NAME_SLOT bytes each, name_list.h).
inline std::unique_ptr<unsigned char[]> FILELIST_PTR;
inline unsigned char* LIST_PTR = nullptr;
inline int COUNT = 0;
inline int FILE_NUM = 0;

// The screen under the viewer, and the viewer screen under the help screen,
// each taken for the screen's size when the viewing started.
inline con::ScreenSize SCREEN_SAVE_SIZE{};
inline std::unique_ptr<unsigned char[]> SCREEN_SAVE_PTR;
inline std::unique_ptr<unsigned char[]> DOS_SCREEN_SAVE_PTR;
inline csavetype CURSOR_DATA{};
inline csavetype DOS_CPOS{};

// 1 in the standalone pager: less's keys where the viewer's leave them free
// (command_keys.h), and the settings of its command line; 0 in the loader.
inline int PAGER_KEYS = 0;

// 1 after the quit command: the viewing then ends without a key wait.
inline int XESC = 0;
// 1 for the standalone viewer's --keep-screen: the viewing ends on its own
// last screen, the cursor at the start of the status row, where the shell's
// prompt then comes; 0 puts back the screen from before (the loader's way).
inline int KEEP_LAST_SCREEN = 0;

// Index of the help line being drawn.
inline unsigned K = 0;

// --- The painter (painter.h) -------------------------------------------------

// The frame, in 1-based screen places; the text window is its inside and the
// frame may reach one column past each side of the screen.
inline unsigned TOP = 1, LEFT = 0, BOTTOM = 25, RIGHT = 81;

// Rows and records shown by the last full repaint.
inline int SCREEN_LINES = 0;
inline int SCREEN_LINES_HOLD = 0;
inline int SCREEN_RCDS = 0;
inline int LINES_DISPLAYED = 0;
// Characters of the longest record the last full repaint showed.
inline std::int64_t WIDEST_ON_VIEW = 0;
inline int CURRENT_ROW = 0;
// The file offset the last full repaint started from: the window's top
// line; and how many full repaints there have been.
inline std::int64_t WINDOW_TOP_AT = 0;
inline std::int64_t WINDOW_FILLS = 0;
// Index in STRING of the character in the text window's first column.
inline int LEFT_RELATIVE_POS = 0;
// Number of the line on the window's top row; -1 when unknown (blank field).
// Wider than the screen's five digits need, so that no file overflows it.
inline std::int64_t LINE_NUMBER = 1;
inline char STRING1[101] = {};
inline int FILE_IS_EMPTY = 0;

inline unsigned char BG_COL = 0;
inline unsigned char T_COL = 15;
inline unsigned char LOW_INTEN = 0x02;
inline unsigned char HIGH_INTEN = 0x03;
inline unsigned char FOUND_ATTR = 0x0C;

// --- The find command (find.h) -----------------------------------------------

// The reader's place and the line number when the scan started, put back
// when nothing is found.
inline std::int64_t FBUFBLOCK_SAVE = 0;
inline int FBUFNDX_SAVE = 0;
inline int START_SAVE = 0;
inline int EOF_SAVE = 0;
inline std::int64_t LINENUM_SAVE = 0;
// The status row's cells and the cursor while the search uses that row: the
// loader's 80 cells, or a wider screen's.
inline std::array<unsigned char, 2 * con::MAX_SCREEN_COLS> LINE_SAVE{};
inline csavetype MY_CPOS{};

// --- The key, video-mode and cursor services (services.h) --------------------

inline unsigned char SCANCODE = 0;  // scan code of the last key
inline unsigned char CHARCODE = 0;  // its character; 0 for an extended key
inline con::Registers REGS{};       // registers for the viewer's INT86 calls

// --- The pattern search (search.h) -------------------------------------------

inline std::array<char, SEARCH_ARG_SIZE> SEARCH_ARG{};  // NUL-terminated search text
inline int IGNORE_CASE = 0;  // 1: A-Z match a-z (F); 0: exact (S)
inline int SEARCH_FLAG = 0;  // 0 idle; 1 while the file is scanned; 2 from a hit to its repaint
// In UTF-8 text: SEARCH_ARG as the file's bytes, and, for F with letters
// beyond ASCII, folded to one case (FOLD_SEARCH 1), matched record by record.
inline std::string UTF8_SEARCH_TEXT;
inline int FOLD_SEARCH = 0;

// The tables SEARCH_SETUP builds for one pattern and SEARCH then reads.
namespace search_tables {
inline std::array<std::int16_t, 256> cmap{};  // each byte as it is compared
inline std::array<std::int16_t, 256> skip{};  // the shift for a folded byte
// skip[cmap[v]] for every byte v, looked up once per shift instead of twice;
// 0 for the bytes that fold to the pattern's last one, where a compare starts.
inline std::array<std::int16_t, 256> shift_by_byte{};
inline std::int16_t last_shift = 1;  // the shift after a compare that failed
// The vector filter, which finds the same leftmost match far faster than
// dependent shifts, where the processor has one; chosen with the tables.
inline scan::RecordFinder filtered = nullptr;
}  // namespace search_tables

}  // namespace vyk
