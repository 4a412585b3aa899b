#include "vyk/buffers.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

#include "vyk/name_list.h"
#include "vyk/reader.h"
#include "vyk/scan/scan.h"
#include "vyk/state.h"

namespace vyk {

namespace {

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

}  // namespace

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
    // The screen copies hold the screen as it is now, two bytes a cell.
    SCREEN_SAVE_SIZE = con::screen_size();
    const auto screen_bytes = static_cast<std::size_t>(SCREEN_SAVE_SIZE.cols * SCREEN_SAVE_SIZE.rows * 2);
    FILE_BUFF_PTR = take(FILE_BUFF_SIZE);
    SCREEN_SAVE_PTR = FILE_BUFF_PTR ? take(screen_bytes) : nullptr;
    DOS_SCREEN_SAVE_PTR = SCREEN_SAVE_PTR ? take(screen_bytes) : nullptr;
    FILELIST_PTR = DOS_SCREEN_SAVE_PTR ? take_untouched(LIST_BYTES) : nullptr;
    SCAN_BUFF_PTR = FILELIST_PTR ? take_untouched(SCAN_BUFF_SIZE) : nullptr;
    if (SCAN_BUFF_PTR) return true;
    release_buffers();
    return false;
}

}  // namespace vyk
