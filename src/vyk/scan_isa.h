// The instruction sets that the scan's vector code is built for beyond the
// build's own, and the choice among them on this processor.
#pragma once

namespace vyk {

enum class ScanIsa { base, avx2, avx512 };

// The widest instruction set the scan may take (tests lower it to check the
// code for each one on a processor that has the widest).
extern ScanIsa SCAN_ISA_LIMIT;

// The widest set, up to SCAN_ISA_LIMIT, that the processor has.
ScanIsa scan_isa();

}  // namespace vyk
