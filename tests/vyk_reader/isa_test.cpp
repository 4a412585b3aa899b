// The scan's own detector of the instruction set against the compiler's.
#include <gtest/gtest.h>

#include "vyk/scan/isa.h"

namespace {

// Compares scan_isa() with what the compiler's builtins report, and expects base when not built
// for x86-64.
TEST(ScanIsa, TheWidestSetIsTheOneTheProcessorAndTheSystemGive) {
#if defined(__x86_64__)
    __builtin_cpu_init();
    const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") &&
                      __builtin_cpu_supports("bmi");
    // Both AVX-512 sets are needed: avx512f without avx512bw must come out as avx2.
    const bool avx512 = avx2 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    EXPECT_EQ(vyk::scan_isa(), avx512 ? vyk::ScanIsa::avx512 : avx2 ? vyk::ScanIsa::avx2 : vyk::ScanIsa::base);
#else
    EXPECT_EQ(vyk::scan_isa(), vyk::ScanIsa::base);
#endif
}

}  // namespace
