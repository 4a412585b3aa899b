// The scan record by record: what the fast scan must come to, and the way it
// judges the records it cannot judge from raw bytes.
#include <cstdint>
#include <optional>

#include "vyk/reader.h"
#include "vyk/scan/scan.h"
#include "vyk/search.h"

namespace vyk {

std::unique_ptr<unsigned char[]> SCAN_BUFF_PTR;
std::size_t SCAN_BUFF_USED = SCAN_BUFF_SIZE;
int SCAN_KEY_LOOK_MS = 10;
std::optional<bool> SCAN_READ_AHEAD;
int SCAN_AHEAD_PATIENCE_US = 12;
std::int64_t SCAN_CHUNKS_PASSED = 0;

int next_record_holds(const unsigned char* pat, int plen) {
    if (FGETRECORD(STRING.data(), STRING_SIZE) == -1) return -1;
    const auto* str = reinterpret_cast<const unsigned char*>(STRING.data());
    return SEARCH(pat, plen, str, string_length()) != -1 ? 1 : 0;
}

bool scan_by_records(const unsigned char* pat, int plen) {
    for (;;) {
        const int r = next_record_holds(pat, plen);
        if (r != 0) return r == 1;
    }
}

bool scan_forward(const unsigned char* pat, int plen) {
    if (SCAN_BUFF_PTR && FILE_BUFF_PTR && SCAN_BUFF_USED >= SCAN_BUFF_MIN) return scan_by_buffers(pat, plen);
    return scan_by_records(pat, plen);
}

}  // namespace vyk
