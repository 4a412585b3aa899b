/*
 * Keeps the list a viewing pages through: a directory search fills the slots, FILE_NUM counts from
 * 1 whichever list is in use, and LIST_PTR has to move in step with it while NAMED_FILES is empty.
 */
#include "vyk/name_list.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "dos/files.h"

namespace vyk {

void collect_names() {
    while (FLAG == 0) {
        // One byte of the slot is kept for the closing NUL, so a longer name is cut to 255 bytes.
        const std::size_t n = std::min(FINDBLOCK.ff_name.size(), NAME_SLOT - 1);
        std::memcpy(LIST_PTR, FINDBLOCK.ff_name.data(), n);
        LIST_PTR[n] = 0;
        LIST_PTR += NAME_SLOT;
        if (++COUNT == MAX_FILES) break;
        FLAG = dos::FINDNEXT(&FINDBLOCK);
    }
}

const NamedFile* named_file_on_view() {
    if (NAMED_FILES.empty() || FILE_NUM < 1 || FILE_NUM > static_cast<int>(NAMED_FILES.size())) return nullptr;
    return &NAMED_FILES[static_cast<std::size_t>(FILE_NUM - 1)];
}

std::string name_on_view() {
    if (const NamedFile* file = named_file_on_view()) return file->path;
    std::string full;
    dos::FNMERGE(&full, DRIVE, PATH, reinterpret_cast<const char*>(LIST_PTR), "");
    return full;
}

bool has_neighbour(int step) {
    const int target = FILE_NUM + step;
    return target >= 1 && target <= COUNT;
}

// Checks no bounds: has_neighbour(step) has to hold first.
void move_to_neighbour(int step) {
    if (NAMED_FILES.empty()) LIST_PTR += step * static_cast<std::ptrdiff_t>(NAME_SLOT);
    FILE_NUM += step;
}

void insert_after_view(std::vector<NamedFile> files) {
    // FILE_NUM counts from 1, so it is also the index just after the file on view: at file 2 of 3,
    // new files go in at index 2.
    const auto at = NAMED_FILES.begin() + std::clamp(FILE_NUM, 0, static_cast<int>(NAMED_FILES.size()));
    NAMED_FILES.insert(at, std::make_move_iterator(files.begin()), std::make_move_iterator(files.end()));
    COUNT = static_cast<int>(NAMED_FILES.size());
}

}  // namespace vyk
