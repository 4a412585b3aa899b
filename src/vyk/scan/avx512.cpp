// The scan's vector code on AVX-512, this file compiled for it: the walk and
// the matcher's filter on its vectors and masks; the reader's block scans,
// whose runs are short, on AVX2's vectors.
#if defined(__x86_64__)
#include "vyk/scan/vec_lanes.h"
#include "vyk/scan/vec_masks.h"
#include "vyk/scan/vector_form.h"

namespace vyk::scan::avx512 {
using Form = VectorForm<MaskVec, LaneVec>;
}  // namespace vyk::scan::avx512

#define VYK_SCAN_SET avx512
#include "vyk/scan/form_entries.h"
#endif
