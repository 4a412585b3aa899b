// The scan's vector code on AVX2, this file compiled for it: the reader's
// block scans, the walk and the matcher's filter over its vectors.
#if defined(__x86_64__)
#include "vyk/scan/forms.h"
#include "vyk/scan/vec_avx2.h"
// The forms over Vec, after it.
#define VYK_SCAN_VEC 1
#include "vyk/scan/byte_scan_forms.h"
#include "vyk/scan/matcher_vec_filter.h"
#include "vyk/scan/matcher_forms.h"
#include "vyk/scan/walk_vec_blocks.h"
#include "vyk/scan/walk_chunks.h"

#define VYK_SCAN_SET avx2
#include "vyk/scan/form_entries.h"
#endif
