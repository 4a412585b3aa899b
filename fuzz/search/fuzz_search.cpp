// Both matchers, the record matcher and the fast scan's (on each instruction
// set it is built for that the processor has), against a naive search, on
// random patterns and texts in both case modes.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "naive_search.h"
#include "vyk/scan/matcher.h"
#include "vyk/search.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const bool icase = in.ConsumeBool();
    const std::string pat = in.ConsumeRandomLengthString(80);
    const std::string text = in.ConsumeRemainingBytesAsString();
    const auto* p = reinterpret_cast<const unsigned char*>(pat.data());
    vyk::SEARCH_SETUP(p, static_cast<int>(pat.size()), icase);
    const int got = vyk::SEARCH(p, static_cast<int>(pat.size()), reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
    const int expected = qxtest::naive_search(pat, text, icase);
    if (got != expected) std::abort();
    for (const auto isa : {vyk::ScanIsa::avx512, vyk::ScanIsa::avx2, vyk::ScanIsa::base}) {
        vyk::SCAN_ISA_LIMIT = isa;
        const vyk::ScanMatcher scan(p, static_cast<int>(pat.size()), icase);
        if (scan.find(reinterpret_cast<const unsigned char*>(text.data()), text.size()) != expected) std::abort();
    }
    return 0;
}
