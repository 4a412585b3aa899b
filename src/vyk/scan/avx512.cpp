// The scan's vector code on AVX-512, this file compiled for it: the walk and
// the matcher's filter on its vectors and masks; the reader's block scans,
// whose runs are short, on AVX2's vectors.
#if defined(__x86_64__)
#include "vyk/scan/forms.h"
#include "vyk/scan/vec_avx2.h"
#define VYK_SCAN_VEC 1
#include "vyk/scan/byte_scan_forms.h"
#include "vyk/scan/matcher_avx512_filter.h"
#include "vyk/scan/matcher_forms.h"
#include "vyk/scan/walk_avx512_blocks.h"
#include "vyk/scan/walk_chunks.h"

#define VYK_SCAN_SET avx512
#include "vyk/scan/form_entries.h"
#endif
