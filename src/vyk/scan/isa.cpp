// The one detector of the instruction set the scan's vector forms run on.
#include "vyk/scan/isa.h"

#if defined(__x86_64__) && __has_include(<sys/platform/x86.h>)
// The header is C's: its _Bool is a keyword GCC's C++ accepts and clang's lacks.
#if defined(__clang__)
#define _Bool bool
#include <sys/platform/x86.h>
#undef _Bool
#else
#include <sys/platform/x86.h>
#endif
#define QX_SCAN_ASKS_THE_C_LIBRARY
#elif defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>

#include <cstdint>
#define QX_SCAN_DETECTS
#endif

namespace vyk {

ScanIsa SCAN_ISA_LIMIT = ScanIsa::avx512;

#ifdef QX_SCAN_ASKS_THE_C_LIBRARY
namespace {

// The C library asked the processor and the system as it started: asking
// again costs a start four cpuid runs, each a trap to the hypervisor in a
// virtual machine. Active: the processor has it and the system saves its
// registers.
ScanIsa widest_on_this_processor() {
    const bool avx2 = CPU_FEATURE_ACTIVE(AVX2) && CPU_FEATURE_ACTIVE(BMI1) && CPU_FEATURE_ACTIVE(POPCNT);
    if (!avx2) return ScanIsa::base;
    return CPU_FEATURE_ACTIVE(AVX512F) && CPU_FEATURE_ACTIVE(AVX512BW) ? ScanIsa::avx512 : ScanIsa::avx2;
}

}  // namespace
#define QX_SCAN_DETECTS
#elif defined(QX_SCAN_DETECTS)
namespace {

// Asked at the first scan, not at every start as the compiler's own detector
// would be (its cpuid runs trap to the hypervisor in a virtual machine).
ScanIsa widest_on_this_processor() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return ScanIsa::base;
    const bool popcnt = c & bit_POPCNT;
    // The system saves the vector registers (XSAVE on, the states in XCR0).
    if (!(c & bit_OSXSAVE)) return ScanIsa::base;
    std::uint32_t xcr0 = 0, high = 0;
    __asm__("xgetbv" : "=a"(xcr0), "=d"(high) : "c"(0));
    constexpr std::uint32_t AVX_STATE = 0x6, AVX512_STATE = 0xE0;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return ScanIsa::base;
    // Every set the forms' files are compiled for (scan/CMakeLists.txt).
    const bool avx2 = (xcr0 & AVX_STATE) == AVX_STATE && (b & bit_AVX2) && (b & bit_BMI) && popcnt;
    if (!avx2) return ScanIsa::base;
    const bool avx512 = (xcr0 & AVX512_STATE) == AVX512_STATE && (b & bit_AVX512F) && (b & bit_AVX512BW);
    return avx512 ? ScanIsa::avx512 : ScanIsa::avx2;
}

}  // namespace
#endif

ScanIsa scan_isa() {
#ifdef QX_SCAN_DETECTS
    static const ScanIsa widest = widest_on_this_processor();
    return widest < SCAN_ISA_LIMIT ? widest : SCAN_ISA_LIMIT;
#else
    return ScanIsa::base;
#endif
}

}  // namespace vyk
