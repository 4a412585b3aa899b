// The viewer's reader: a reading position in the open file, moved forwards
// and backwards through one 4,096-byte block buffer, with the record and
// display-line steps on top. Only these steps and reader_place.h move it. The state is the module's, shared with the
// painter, the movement commands and the find command.
//
// The position lies between two bytes: the byte at file offset
// FBUFBLOCK * 4096 + FBUFNDX is the one a forward step returns next. The end
// of the data is the end of the last block, or the end of any block that came
// back short or failed to load (a file that shrank while open), so no walk
// goes past what was really read.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace vyk {

constexpr int BLOCK_SIZE = 4096;
// The block and ten bytes that stay zero, so a loaded block read as a
// NUL-terminated string always ends inside the buffer.
constexpr int FILE_BUFF_SIZE = BLOCK_SIZE + 10;
constexpr int STRING_SIZE = 1000;

extern int FH;                     // DOS handle of the open file
extern std::int64_t FILESIZE;      // its length, taken right after the open
extern std::int64_t NUM_BLOCKS;    // (FILESIZE + 4095) / 4096; 0 for an empty file
extern std::int64_t TEMP_LONG;     // scratch for VIEW's block count

// The block buffer, FILE_BUFF_SIZE bytes, zero-filled. VIEW takes it first
// of its buffers from a non-throwing new (none means "Insufficient memory.")
// and GOHOME releases it with the others, as does a viewing that ends
// before it starts (the buffers not all had, no file matching the name). Without a buffer every load delivers nothing,
// so the reader is at its end.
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
// Back to the start of the record that ends behind the position: 0, or -1
// when already at the start of the file (START_OF_FILE 1).
int FPREVRECORD();
// WRAP_MODE 0: FPREVRECORD. WRAP_MODE 1: back to the start of the display
// line before the position. Results as FPREVRECORD; counts LINES_READ only.
int FPREVLINE();

}  // namespace vyk
