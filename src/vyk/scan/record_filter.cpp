#include "vyk/scan/record_filter.h"

#include "vyk/scan/forms.h"

namespace vyk::scan {

RecordFinder record_finder() {
#if defined(__x86_64__)
    // SSE2's vectors, the base of every x86-64 processor, whatever wider
    // ones scan_isa() allows: a record is shorter than the rounds of the
    // wider forms, which would gain nothing on it.
    return &sse2::find_in_record;
#else
    return nullptr;
#endif
}

}  // namespace vyk::scan
