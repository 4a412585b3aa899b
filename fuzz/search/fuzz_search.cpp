// The matcher against a naive search, on random patterns and texts in both
// case modes.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "vyk/search.h"

namespace {

unsigned char fold(unsigned char c, bool icase) {
    return icase && c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

int naive(const std::string& pat, const std::string& text, bool icase) {
    if (pat.size() > text.size()) return -1;
    for (std::size_t at = 0; at + pat.size() <= text.size(); ++at) {
        std::size_t k = 0;
        while (k < pat.size() && fold(static_cast<unsigned char>(text[at + k]), icase) ==
                                     fold(static_cast<unsigned char>(pat[k]), icase))
            ++k;
        if (k == pat.size()) return static_cast<int>(at);
    }
    return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const bool icase = in.ConsumeBool();
    const std::string pat = in.ConsumeRandomLengthString(80);
    const std::string text = in.ConsumeRemainingBytesAsString();
    const auto* p = reinterpret_cast<const unsigned char*>(pat.data());
    vyk::SEARCH_SETUP(p, static_cast<int>(pat.size()), icase);
    const int got = vyk::SEARCH(p, static_cast<int>(pat.size()), reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
    if (got != naive(pat, text, icase)) std::abort();
    return 0;
}
