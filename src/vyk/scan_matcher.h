// The matcher of the fast search: the leftmost occurrence of a text in a
// large buffer of raw file bytes, exact or with A-Z folded to a-z (the same
// folding as SEARCH). Two of the text's bytes, the rarest in ordinary text,
// are tested at 16 to 64 starts at once; only starts that pass both are compared
// in full.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "vyk/scan_isa.h"

namespace vyk {

class ScanMatcher {
public:
    // The plen bytes at pat are copied; plen is at most SEARCH_ARG_SIZE.
    // The matcher takes the vectors of scan_isa() as it stands now.
    ScanMatcher(const unsigned char* pat, int plen, bool icase);

    // Offset of the leftmost start s in [0, n) with s + plen <= n where the
    // text stands in text, or -1. An empty text stands at 0.
    std::ptrdiff_t find(const unsigned char* text, std::size_t n) const;

private:
    bool agrees(const unsigned char* at) const;
    // The first start at + k, for bit k set in mask, where the text stands.
    std::ptrdiff_t first_agreeing(const unsigned char* text, std::size_t at, std::uint64_t mask) const;
    std::ptrdiff_t find_scalar(const unsigned char* text, std::size_t from, std::size_t starts) const;
    // The vector part: the leftmost match among the first starts, or -1 with
    // *done the starts it ruled out.
    std::ptrdiff_t find_vector(const unsigned char* text, std::size_t starts, std::size_t* done) const;
    // The same on 32 starts a vector with AVX2, and on 64 with AVX-512.
    std::ptrdiff_t find_avx2(const unsigned char* text, std::size_t starts, std::size_t* done) const;
    std::ptrdiff_t find_avx512(const unsigned char* text, std::size_t starts, std::size_t* done) const;

    std::array<unsigned char, 96> pat_{};
    int plen_ = 0;
    bool icase_ = false;
    ScanIsa isa_ = ScanIsa::base;
    // The two tested positions of the text and, for each, the byte there and
    // the one other byte that folds onto it (or the same byte again).
    int at1_ = 0, at2_ = 0;
    unsigned char a1_ = 0, b1_ = 0, a2_ = 0, b2_ = 0;
};

}  // namespace vyk
