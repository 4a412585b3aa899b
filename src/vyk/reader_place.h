// Placing the reader from outside its steps. The reader has no seek of its
// own: VIEW, Home, End, the find command and the fast scan place it through
// these, so the one order (FBUFBLOCK, the seek, the read, FBUFNDX, then the
// flags) is kept in one place.
#pragma once

#include <cstdint>

namespace vyk {

// Places the reader at block `block`: one seek and one read, FBUFBLOCK and
// FBUFBYTES set together, FBUFNDX = index kept within 0..FBUFBYTES. A block
// outside the file is taken as the nearest inside it; a failed seek or read
// gives FBUFBYTES 0. The flags are left to the caller: place_reader sets them.
void LOAD_BLOCK(std::int64_t block, int index = 0);

// While set, LOAD_BLOCK takes a block that [data, data + (to - from)) holds
// whole, the file's bytes from offset `from` as a read just delivered them,
// instead of reading it again. The fast scan lends its buffer so; whoever
// lends it takes it back (clear_read_bytes) before the bytes change.
void lend_read_bytes(const unsigned char* data, std::int64_t from, std::int64_t to);
void clear_read_bytes();

// The end of the furthest stretch of the open file that any read of it has
// delivered (block loads, the scan's reads, its helpers' from their threads):
// input still arriving is kept only a bounded stretch past it. Noted by each
// read; open_reader starts it afresh.
void note_read_up_to(std::int64_t end);
std::int64_t furthest_read();

// LOAD_BLOCK, then START_OF_FILE and EOF_FLAG as the caller says suit the
// new place.
void place_reader(std::int64_t block, int index, int start_of_file, int eof_flag);

// At the start of the file: block 0, index 0, START_OF_FILE 1, EOF_FLAG 0.
void rewind_reader();

// Sets the reader up for the file just opened in FH: FILESIZE, its block
// count, and the reader at the start.
void open_reader();

// How many files open_reader has set up: what was learnt of one holds only
// while this stays.
std::int64_t reader_openings();

// Takes the open file's length afresh, for a file that grows while it is
// shown (a spool filling): the block held is read again when it ended short
// of what is there now. The position and the flags stay.
void retake_length();

// The file offset of the position: the byte a forward step returns next.
std::int64_t reader_tell();

// Puts the position at file offset `at` in the form the record reads leave
// behind (a position at the end of a block stays in that block), loading a
// block only when the one held does not reach it. The flags are untouched:
// the reads that follow set them.
void reader_seek(std::int64_t at);

}  // namespace vyk
