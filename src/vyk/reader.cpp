// The reader's byte steps and the block loads they need.
#include "vyk/reader.h"

#include "vyk/reader_place.h"

namespace vyk {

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
