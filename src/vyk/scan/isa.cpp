// The one detector of the instruction set the scan's vector forms run on.
#include "vyk/scan/isa.h"

namespace vyk {

ScanIsa SCAN_ISA_LIMIT = ScanIsa::avx512;

ScanIsa scan_isa() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    static const ScanIsa widest = [] {
        __builtin_cpu_init();
        // Every set the forms' files are compiled for (scan/CMakeLists.txt).
        const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") &&
                          __builtin_cpu_supports("bmi");
        if (!avx2) return ScanIsa::base;
        if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512f")) return ScanIsa::avx512;
        return ScanIsa::avx2;
    }();
    return widest < SCAN_ISA_LIMIT ? widest : SCAN_ISA_LIMIT;
#else
    return ScanIsa::base;
#endif
}

}  // namespace vyk
