// The reader's state, block loads and byte steps.
#include "vyk/reader.h"

#include <algorithm>
#include <cstdio>

#include "dos/files.h"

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

void LOAD_BLOCK(std::int64_t block, int index) {
    // A block outside the file is taken as the nearest one inside it, so the
    // position never leaves the file (End on an empty file is block 0).
    FBUFBLOCK = std::clamp<std::int64_t>(block, 0, std::max<std::int64_t>(NUM_BLOCKS - 1, 0));
    block = FBUFBLOCK;
    FBUFBYTES = 0;
    unsigned char* buff = FILE_BUFF_PTR.get();
    if (buff && block >= 0 && block < NUM_BLOCKS) {
        const std::int64_t offset = block * BLOCK_SIZE;
        // Never more than the length taken at the open: a file that grows
        // while it is shown does not show more than it had.
        const auto wanted = static_cast<unsigned>(std::min<std::int64_t>(BLOCK_SIZE, FILESIZE - offset));
        // A failed seek or read delivers nothing: it is never taken for data.
        if (wanted > 0 && dos::LSEEK(FH, offset, SEEK_SET) == offset) {
            FBUFBYTES = std::max(dos::READ(FH, buff, wanted), 0);
        }
    }
    FBUFNDX = std::clamp(index, 0, FBUFBYTES);
}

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
    LOAD_BLOCK(FBUFBLOCK - 1, BLOCK_SIZE);
    if (FBUFNDX == 0) return -1;
    return FILE_BUFF_PTR[--FBUFNDX];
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
