// A vector form of the scan: the reader's block scans, the walk and the
// matcher's filter, each written once over a vector form (vec_lanes.h,
// vec_masks.h). The file that builds a form names its Form in the form's
// namespace and then includes form_entries.h.
#pragma once

#include "vyk/scan/byte_scan_forms.h"
#include "vyk/scan/forms.h"
#include "vyk/scan/matcher_vec_filter.h"
#include "vyk/scan/walk_chunks.h"
#include "vyk/scan/walk_vec_blocks.h"

namespace vyk::scan {
namespace {

// The walk and the filter on V, the reader's block scans on ReaderV.
template <class V, class ReaderV = V>
struct VectorForm {
    using BlockScans = VectorBlockScans<ReaderV>;
    using Classifier = walk::Classifier<V>;
    using PlainBlocks = walk::PlainBlocks<V>;
    using Filter = VectorFilter<V>;
};

}  // namespace
}  // namespace vyk::scan
