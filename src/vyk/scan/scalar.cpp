// The scan byte by byte, for processors without the vectors of the other
// forms.
#if !defined(__x86_64__)
#include "vyk/scan/byte_scan_forms.h"
#include "vyk/scan/forms.h"
#include "vyk/scan/matcher_forms.h"
#include "vyk/scan/walk_chunks.h"
#include "vyk/scan/walk_scalar_blocks.h"

namespace vyk::scan::scalar {
struct Form {
    using BlockScans = ByteBlockScans;
    using Classifier = walk::ByteClassifier;
    using PlainBlocks = walk::NoBlocks;
    using Filter = NoFilter;
};
}  // namespace vyk::scan::scalar

#define VYK_SCAN_SET scalar
#include "vyk/scan/form_entries.h"
#endif
