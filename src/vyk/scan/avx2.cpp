// The scan's vector code on AVX2, this file compiled for it: the reader's
// block scans, the walk and the matcher's filter over its vectors.
#if defined(__x86_64__)
#include "vyk/scan/vec_lanes.h"
#include "vyk/scan/vector_form.h"

namespace vyk::scan::avx2 {
using Form = VectorForm<LaneVec>;
}  // namespace vyk::scan::avx2

#define VYK_SCAN_SET avx2
#include "vyk/scan/form_entries.h"
#endif
