// The scan byte by byte, for processors without the vectors of the other
// forms.
#if !defined(__x86_64__)
#include "vyk/scan/byte_scan_forms.h"
#include "vyk/scan/forms.h"
#include "vyk/scan/matcher_forms.h"
#include "vyk/scan/walk_scalar_blocks.h"
#include "vyk/scan/walk_chunks.h"

#define VYK_SCAN_SET scalar
#include "vyk/scan/form_entries.h"
#endif
