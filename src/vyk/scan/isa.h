// The one choice of instruction set for the scan's vector code: the widest
// set the processor has, up to a limit the tests lower to check the code for
// each set. Every dispatcher of the scan (the reader's block scans, the walk,
// the matcher) asks here; the record search's filter takes the base on every
// set (record_filter.cpp).
#pragma once

namespace vyk {

// base: the build's own baseline (SSE2 on x86-64, no vectors elsewhere).
enum class ScanIsa { base, avx2, avx512 };

// The widest instruction set the scan may take.
extern ScanIsa SCAN_ISA_LIMIT;

// The widest set, up to SCAN_ISA_LIMIT, that the processor has.
ScanIsa scan_isa();

}  // namespace vyk
