// The viewer's state: every variable that VIEW and the units under it share,
// grouped by the unit that owns it. Their values live for the whole run;
// those that no viewing sets up again (the wrap mode, the search text and its
// case mode) carry over from one viewing to the next. Tests may set them
// directly.
//
// The fast scan's own state lives with the scan (vyk/scan/); a helper that one
// file alone uses stays in that file.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "dos/files.h"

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

extern int FH;                     // DOS handle of the open file
extern std::int64_t FILESIZE;      // its length, taken right after the open (a spool's afresh)
extern std::int64_t NUM_BLOCKS;    // (FILESIZE + 4095) / 4096; 0 for an empty file
extern std::int64_t TEMP_LONG;     // scratch for the block count

// The block buffer, FILE_BUFF_SIZE bytes, zero-filled. VIEW takes it first
// of its buffers from a non-throwing new (none means "Insufficient memory.")
// and GOHOME releases it with the others, as does a viewing that ends
// before it starts (the buffers not all had, no file matching the name).
// Without a buffer every load delivers nothing, so the reader is at its end.
extern std::unique_ptr<unsigned char[]> FILE_BUFF_PTR;

extern std::int64_t FBUFBLOCK;     // number of the block in the buffer
extern int FBUFBYTES;              // bytes the last load delivered (0..4096)
extern int FBUFNDX;                // index of the next byte; 0..FBUFBYTES

extern int EOF_FLAG;               // a forward read met the end (0 at start)
extern int START_OF_FILE;          // a step back met the start (1 at start)
extern int LINE_END_CHAR;          // 10 or 13, chosen by VIEW; NUL ends a record too
extern int WRAP_MODE;              // 0: records cut; 1: wrapped into display lines
extern unsigned SCREEN_WIDTH;      // width of a display line (80)
extern int LINES_READ;             // display lines passed over since reset
extern int RCDS_READ;              // records passed over since reset

// The line buffer. After a successful read it holds the text, and every byte
// behind it is NUL. Reads into STRING clear only what the previous text used,
// so whoever else writes into it must keep that rule.
extern std::array<char, STRING_SIZE> STRING;

// --- The viewing: set-up, command loop and help screen (view.h, help.h) ------

// The name to view, wildcards allowed; the open step leaves the full name of
// the file being viewed in it.
extern char FILENAME[80];
// FILENAME split; every listed name is joined to DRIVE and PATH.
extern std::string DRIVE, PATH, NAME, EXT;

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
extern std::vector<NamedFile> NAMED_FILES;
// 1 while the file on view is UTF-8 text, shown translated to the PC's
// glyphs; LEFT_RELATIVE_POS then counts display columns. The loader's 0.
extern int TEXT_IS_UTF8;

extern dos::ffblk FINDBLOCK;
extern int FLAG;

// One slot per matching name (NAME_SLOT bytes each).
extern std::unique_ptr<unsigned char[]> FILELIST_PTR;
extern unsigned char* LIST_PTR;
extern int COUNT;
extern int FILE_NUM;

// The screen under the viewer, and the viewer screen under the help screen.
extern std::unique_ptr<unsigned char[]> SCREEN_SAVE_PTR;
extern std::unique_ptr<unsigned char[]> DOS_SCREEN_SAVE_PTR;
extern csavetype CURSOR_DATA;
extern csavetype DOS_CPOS;

// 1 after the quit command: the viewing then ends without a key wait.
extern int XESC;
// 1 for the standalone viewer's --keep-screen: the viewing ends on its own
// last screen, the cursor at the start of the status row, where the shell's
// prompt then comes; 0 puts back the screen from before (the loader's way).
extern int KEEP_LAST_SCREEN;

// Index of the help line being drawn.
extern unsigned K;

// --- The painter (painter.h) -------------------------------------------------

// The frame, in 1-based screen places; the text window is its inside and the
// frame may reach one column past each side of the screen.
extern unsigned TOP, LEFT, BOTTOM, RIGHT;

// Rows and records shown by the last full repaint.
extern int SCREEN_LINES;
extern int SCREEN_LINES_HOLD;
extern int SCREEN_RCDS;
extern int LINES_DISPLAYED;
extern int CURRENT_ROW;
// Index in STRING of the character in the text window's first column.
extern int LEFT_RELATIVE_POS;
// Number of the line on the window's top row; -1 when unknown (blank field).
// Wider than the screen's five digits need, so that no file overflows it.
extern std::int64_t LINE_NUMBER;
extern char STRING1[101];
extern int FILE_IS_EMPTY;

extern unsigned char BG_COL;
extern unsigned char T_COL;
extern unsigned char LOW_INTEN;
extern unsigned char HIGH_INTEN;
extern unsigned char FOUND_ATTR;

// --- The find command (find.h) -----------------------------------------------

// The reader's place and the line number when the scan started, put back
// when nothing is found.
extern std::int64_t FBUFBLOCK_SAVE;
extern int FBUFNDX_SAVE;
extern int START_SAVE;
extern int EOF_SAVE;
extern std::int64_t LINENUM_SAVE;
// The status row's cells and the cursor while the search uses that row.
extern std::array<unsigned char, 160> LINE_SAVE;
extern csavetype MY_CPOS;

// --- The key, video-mode and cursor services (services.h) --------------------

extern unsigned char SCANCODE;  // scan code of the last key
extern unsigned char CHARCODE;  // its character; 0 for an extended key
extern con::Registers REGS;     // registers for the viewer's INT86 calls

// --- The pattern search (search.h) -------------------------------------------

extern std::array<char, SEARCH_ARG_SIZE> SEARCH_ARG;  // NUL-terminated search text
extern int IGNORE_CASE;  // 1: A-Z match a-z (F); 0: exact (S)
extern int SEARCH_FLAG;  // 0 idle; 1 while the file is scanned; 2 from a hit to its repaint
// In UTF-8 text: SEARCH_ARG as the file's bytes, and, for F with letters
// beyond ASCII, folded to one case (FOLD_SEARCH 1), matched record by record.
extern std::string UTF8_SEARCH_TEXT;
extern int FOLD_SEARCH;

}  // namespace vyk
