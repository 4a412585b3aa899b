// The reader's state, block loads and byte steps.
#include "vyk/reader.h"

#include "vyk/reader_place.h"

namespace vyk {

int FH = -1;
std::int64_t FILESIZE = 0;
std::int64_t NUM_BLOCKS = 0;
std::int64_t TEMP_LONG = 0;
std::unique_ptr<unsigned char[]> FILE_BUFF_PTR;
std::int64_t FBUFBLOCK = 0;
int FBUFBYTES = 0;
int FBUFNDX = 0;
int EOF_FLAG = 0;
int START_OF_FILE = 1;
int LINE_END_CHAR = 0;
int WRAP_MODE = 0;
unsigned SCREEN_WIDTH = 80;
int LINES_READ = 0;
int RCDS_READ = 0;
std::array<char, STRING_SIZE> STRING{};

namespace {

int next_block_byte() {
    // Only a full block has a successor: a short one is where the data ended,
    // even before the last block when the file shrank or a read failed.
    if (FBUFBYTES < BLOCK_SIZE || FBUFBLOCK + 1 >= NUM_BLOCKS) return -1;
    LOAD_BLOCK(FBUFBLOCK + 1, 0);
    if (FBUFBYTES == 0) return -1;
    return FILE_BUFF_PTR[FBUFNDX++];
}

int previous_block_byte() {
    if (FBUFNDX > FBUFBYTES) {
        // An index placed beyond what the block delivered: go on from its end.
        FBUFNDX = FBUFBYTES;
        if (FBUFNDX > 0) return FILE_BUFF_PTR[--FBUFNDX];
    }
    if (FBUFBLOCK <= 0) return -1;
    const std::int64_t here = FBUFBLOCK;
    LOAD_BLOCK(here - 1, BLOCK_SIZE);
    if (FBUFNDX > 0) return FILE_BUFF_PTR[--FBUFNDX];
    // The block before would not load: the position stays where it was.
    LOAD_BLOCK(here, 0);
    return -1;
}

}  // namespace

int FGETBYTE() {
    EOF_FLAG = 0;
    START_OF_FILE = 0;
    if (FBUFNDX < FBUFBYTES) return FILE_BUFF_PTR[FBUFNDX++];
    return next_block_byte();
}

int FPREVBYTE() {
    EOF_FLAG = 0;
    START_OF_FILE = 0;
    if (FBUFNDX > 0 && FBUFNDX <= FBUFBYTES) return FILE_BUFF_PTR[--FBUFNDX];
    return previous_block_byte();
}

}  // namespace vyk
