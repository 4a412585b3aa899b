// The viewer's reader: a reading position in the open file, moved forwards
// and backwards through one 4,096-byte block buffer, with the record and
// display-line steps on top. Its state (vyk/state.h) is shared with the
// painter, the movement commands and the find command; only these steps and
// the placing of reader_place.h move the position.
//
// The position lies between two bytes: the byte at file offset
// FBUFBLOCK * 4096 + FBUFNDX is the one a forward step returns next. The end
// of the data is the end of the last block, or the end of any block that came
// back short or failed to load (a file that shrank while open), so no walk
// goes past what was really read.
#pragma once

#include "vyk/state.h"

namespace vyk {

constexpr int BLOCK_SIZE = 4096;
// The block and ten bytes that stay zero, so a loaded block read as a
// NUL-terminated string always ends inside the buffer.
constexpr int FILE_BUFF_SIZE = BLOCK_SIZE + 10;

// SCREEN_WIDTH as the steps divide by it: a width of 0 counts as 1.
inline unsigned display_width() { return SCREEN_WIDTH > 0 ? SCREEN_WIDTH : 1; }

// Length of the text the last FGETRECORD or FGETLINE into STRING stored (0
// after one that met the end), so its readers need not measure it again.
// Good until something else writes into STRING.
int string_length();

// One byte forward / back: 0..255, or -1 at the end / start (position kept).
// Both set EOF_FLAG and START_OF_FILE to 0.
int FGETBYTE();
int FPREVBYTE();

// The next record into buff (max_chars bytes, at most max_chars - 1 stored):
// 0, or -1 at the end of the file with EOF_FLAG 1 and buff cleared.
int FGETRECORD(char* buff, int max_chars);
// WRAP_MODE 0: FGETRECORD. WRAP_MODE 1: the next display line of at most
// SCREEN_WIDTH characters (a tab may carry it up to 3 further; never beyond
// max_chars - 1). Results as FGETRECORD; counts LINES_READ only.
int FGETLINE(char* buff, int max_chars);
// The characters of a line from the position on, where the line is at
// `column`: at most cap of them into out (a tab's spaces never cut), their
// count; *ended when the line (or the file) ended with them. Nothing is
// counted: FGETRECORD has counted the line.
int read_line_piece(unsigned char* out, int cap, std::int64_t column, bool* ended);
// The columns that stored[0, n), as a read leaves it, shows in: a byte's
// one in code page 437, the characters' shown columns in UTF-8 (what
// escapes and overstrikes hide taking none).
std::int64_t stored_columns(const unsigned char* stored, std::size_t n);

// Back to the start of the record that ends behind the position: 0, or -1
// when already at the start of the file (START_OF_FILE 1).
int FPREVRECORD();
// WRAP_MODE 0: FPREVRECORD. WRAP_MODE 1: back to the start of the display
// line before the position. Results as FPREVRECORD; counts LINES_READ only.
int FPREVLINE();

}  // namespace vyk
