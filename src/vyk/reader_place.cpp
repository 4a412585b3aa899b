#include "vyk/reader_place.h"

#include "vyk/reader_steps.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "dos/files.h"
#include "vyk/reader.h"

namespace vyk {

namespace {

std::atomic<std::int64_t> furthest{0};

// Bytes [offset, offset + n) of the file into buff from the lent bytes:
// false, having done nothing, when they do not hold them all.
bool copy_lent(unsigned char* buff, std::int64_t offset, unsigned n) {
    const LentBytes& lent = read_bytes_lent;
    if (!lent.data || offset < lent.from || offset + n > lent.to) return false;
    std::memcpy(buff, lent.data + (offset - lent.from), n);
    return true;
}

}  // namespace

void note_read_up_to(std::int64_t end) {
    std::int64_t seen = furthest.load(std::memory_order_relaxed);
    while (end > seen && !furthest.compare_exchange_weak(seen, end, std::memory_order_relaxed)) {
    }
}

std::int64_t furthest_read() { return furthest.load(std::memory_order_relaxed); }

void lend_read_bytes(const unsigned char* data, std::int64_t from, std::int64_t to) {
    read_bytes_lent = {data, from, to};
}
void clear_read_bytes() { read_bytes_lent = {}; }

void LOAD_BLOCK(std::int64_t block, int index) {
    // A block outside the file is taken as the nearest one inside it, so the
    // position never leaves the file (End on an empty file is block 0).
    FBUFBLOCK = std::clamp<std::int64_t>(block, 0, std::max<std::int64_t>(NUM_BLOCKS - 1, 0));
    block = FBUFBLOCK;
    FBUFBYTES = 0;
    unsigned char* buff = FILE_BUFF_PTR.get();
    if (buff && block >= 0 && block < NUM_BLOCKS) {
        const std::int64_t offset = block * BLOCK_SIZE;
        // Never more than the length last taken: a file that grows while it
        // is shown shows more only once it is taken afresh.
        const auto wanted = static_cast<unsigned>(std::min<std::int64_t>(BLOCK_SIZE, FILESIZE - offset));
        // A failed seek or read delivers nothing: it is never taken for data.
        if (wanted > 0 && copy_lent(buff, offset, wanted)) {
            FBUFBYTES = static_cast<int>(wanted);
        } else if (wanted > 0 && dos::LSEEK(FH, offset, SEEK_SET) == offset) {
            FBUFBYTES = std::max(dos::READ(FH, buff, wanted), 0);
            note_read_up_to(offset + FBUFBYTES);
        }
    }
    FBUFNDX = std::clamp(index, 0, FBUFBYTES);
}

void place_reader(std::int64_t block, int index, int start_of_file, int eof_flag) {
    LOAD_BLOCK(block, index);
    START_OF_FILE = start_of_file;
    EOF_FLAG = eof_flag;
}

void rewind_reader() { place_reader(0, 0, 1, 0); }

namespace {

void take_length() {
    FILESIZE = dos::FILELENGTH(FH);
    TEMP_LONG = (FILESIZE + BLOCK_SIZE - 1) / BLOCK_SIZE;
    NUM_BLOCKS = TEMP_LONG > 0 ? TEMP_LONG : 0;
}

}  // namespace

void open_reader() {
    ++READER_OPENINGS;
    furthest.store(0, std::memory_order_relaxed);
    take_length();
    rewind_reader();
}

std::int64_t reader_openings() { return READER_OPENINGS; }

void retake_length() {
    const std::int64_t before = FILESIZE;
    take_length();
    if (FILESIZE > before && FBUFBYTES < BLOCK_SIZE) LOAD_BLOCK(FBUFBLOCK, FBUFNDX);
}

std::int64_t reader_tell() { return FBUFBLOCK * BLOCK_SIZE + FBUFNDX; }

void reader_seek(std::int64_t at) {
    if (reader_tell() == at) return;
    std::int64_t block = at / BLOCK_SIZE;
    int index = static_cast<int>(at % BLOCK_SIZE);
    if (index == 0 && block > 0) {
        --block;
        index = BLOCK_SIZE;
    }
    if (block == FBUFBLOCK && index <= FBUFBYTES)
        FBUFNDX = index;
    else
        LOAD_BLOCK(block, index);
}

}  // namespace vyk
