// The one detector of the instruction set the scan's vector forms run on.
#include "vyk/scan/isa.h"

#if defined(__x86_64__) && __has_include(<sys/platform/x86.h>)
// The C library has already probed the processor and the system's support of
// its registers; asking it costs nothing, where the compiler's own detector
// runs cpuid at every start (a trap to the hypervisor in a virtual machine).
#include <sys/platform/x86.h>
#define QX_CPU_HAS(feature) CPU_FEATURE_ACTIVE(feature)
#endif

namespace vyk {

ScanIsa SCAN_ISA_LIMIT = ScanIsa::avx512;

ScanIsa scan_isa() {
#ifdef QX_CPU_HAS
    static const ScanIsa widest = [] {
        // Every set the forms' files are compiled for (scan/CMakeLists.txt).
        const bool avx2 = QX_CPU_HAS(AVX2) && QX_CPU_HAS(POPCNT) && QX_CPU_HAS(BMI1);
        if (!avx2) return ScanIsa::base;
        if (QX_CPU_HAS(AVX512BW) && QX_CPU_HAS(AVX512F)) return ScanIsa::avx512;
        return ScanIsa::avx2;
    }();
    return widest < SCAN_ISA_LIMIT ? widest : SCAN_ISA_LIMIT;
#else
    return ScanIsa::base;
#endif
}

}  // namespace vyk
