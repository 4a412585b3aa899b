// The scan's vector code on SSE2, the x86-64 baseline: the reader's
// block scans, the walk and the matcher's filter over its vectors, and the
// record search's filter.
#if defined(__x86_64__)
#include "vyk/scan/vec_lanes.h"
#include "vyk/scan/record_filter_forms.h"
#include "vyk/scan/vector_form.h"

namespace vyk::scan::sse2 {
using Form = VectorForm<LaneVec>;
}  // namespace vyk::scan::sse2

#define VYK_SCAN_SET sse2
#include "vyk/scan/form_entries.h"

int vyk::scan::sse2::find_in_record(const std::int16_t* cmap, const unsigned char* pat, int plen,
                                    const unsigned char* str, int slen) {
    return RecordFilter<LaneVec>::find(cmap, pat, plen, str, slen);
}
#endif
