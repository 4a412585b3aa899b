#include "vyk/scan/isa.h"

namespace vyk {

ScanIsa SCAN_ISA_LIMIT = ScanIsa::avx512;

ScanIsa scan_isa() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    static const ScanIsa widest = [] {
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512f")) return ScanIsa::avx512;
        if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt")) return ScanIsa::avx2;
        return ScanIsa::base;
    }();
    return widest < SCAN_ISA_LIMIT ? widest : SCAN_ISA_LIMIT;
#else
    return ScanIsa::base;
#endif
}

}  // namespace vyk
