#include "vyk/scan_matcher.h"

#include <algorithm>
#include <cstring>

#include "vyk/search_filter.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VYK_MATCH_WIDE 1
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vyk {

namespace {

unsigned char fold(unsigned char c, bool icase) {
    return icase && c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// The one other byte that the search takes as c: its other case when case is
// folded, else c itself.
unsigned char other_case(unsigned char c, bool icase) {
    if (!icase) return c;
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c - 'A' + 'a');
    return c;
}

// How often a byte (with its other case, when folded) turns up in ordinary
// text, roughly: the filter tests the two rarest bytes of the text, so that
// few starts pass it.
int commonness(unsigned char c, bool icase) {
    static constexpr char by_frequency[] = "etaoinshrdlcumwfgypbvkjxqz";
    if (c == ' ') return 255;
    const unsigned char small = fold(c, true);
    if (small >= 'a' && small <= 'z') {
        const int score = 200 - 7 * static_cast<int>(std::strchr(by_frequency, small) - by_frequency);
        return c == small || icase ? score : score / 4;
    }
    if (c >= '0' && c <= '9') return 40;
    if (std::strchr(".,;:-'\"()", c) && c != 0) return 35;
    if (c == '\t' || c == '\r' || c == '\n') return 100;
    return 10;
}

}  // namespace

ScanMatcher::ScanMatcher(const unsigned char* pat, int plen, bool icase)
    : plen_(std::clamp(plen, 0, static_cast<int>(sizeof pat_))), icase_(icase), isa_(scan_isa()) {
    for (int k = 0; k < plen_; ++k) pat_[static_cast<std::size_t>(k)] = fold(pat[k], icase);
    if (plen_ == 0) return;
    // The rarest position first, then the rarest other one, preferring a
    // byte of another value so the two tests do not say the same.
    auto score = [&](int k) { return commonness(pat_[static_cast<std::size_t>(k)], icase); };
    at1_ = 0;
    for (int k = 1; k < plen_; ++k)
        if (score(k) < score(at1_)) at1_ = k;
    auto rarest_other = [&](bool other_value) {
        int best = -1;
        for (int k = 0; k < plen_; ++k) {
            if (k == at1_ || (other_value && pat_[static_cast<std::size_t>(k)] == a1_)) continue;
            if (best < 0 || score(k) < score(best)) best = k;
        }
        return best;
    };
    a1_ = pat_[static_cast<std::size_t>(at1_)];
    at2_ = rarest_other(true);
    if (at2_ < 0) at2_ = rarest_other(false);
    if (at2_ < 0) at2_ = at1_;
    b1_ = other_case(a1_, icase);
    a2_ = pat_[static_cast<std::size_t>(at2_)];
    b2_ = other_case(a2_, icase);
}

bool ScanMatcher::agrees(const unsigned char* at) const {
    if (!icase_) return std::memcmp(at, pat_.data(), static_cast<std::size_t>(plen_)) == 0;
    for (int k = 0; k < plen_; ++k)
        if (fold(at[k], true) != pat_[static_cast<std::size_t>(k)]) return false;
    return true;
}

std::ptrdiff_t ScanMatcher::first_agreeing(const unsigned char* text, std::size_t at, std::uint64_t mask) const {
    for (; mask; mask &= mask - 1) {
        const std::size_t k = at + static_cast<unsigned>(__builtin_ctzll(mask));
        if (agrees(text + k)) return static_cast<std::ptrdiff_t>(k);
    }
    return -1;
}

std::ptrdiff_t ScanMatcher::find_scalar(const unsigned char* text, std::size_t from, std::size_t starts) const {
    for (std::size_t s = from; s < starts; ++s) {
        const unsigned char c1 = text[s + static_cast<std::size_t>(at1_)];
        const unsigned char c2 = text[s + static_cast<std::size_t>(at2_)];
        if ((c1 == a1_ || c1 == b1_) && (c2 == a2_ || c2 == b2_) && agrees(text + s))
            return static_cast<std::ptrdiff_t>(s);
    }
    return -1;
}

#ifdef __SSE2__
std::ptrdiff_t ScanMatcher::find_vector(const unsigned char* text, std::size_t starts, std::size_t* done) const {
    const search_filter::EndBytes bytes{a1_, b1_, a2_, b2_};
    const unsigned char* p1 = text + at1_;
    const unsigned char* p2 = text + at2_;
    auto passing = [&](std::size_t at) { return search_filter::candidates(bytes, p1 + at, p2 + at); };
    std::size_t s = 0;
    // Four vectors a round: one test for "anything here" keeps the loop tight
    // where nothing passes, as in text that lacks the rare bytes.
    for (; s + 64 <= starts; s += 64) {
        const unsigned ms[4] = {passing(s), passing(s + 16), passing(s + 32), passing(s + 48)};
        if ((ms[0] | ms[1] | ms[2] | ms[3]) == 0) continue;
        for (std::size_t q = 0; q < 4; ++q) {
            const std::ptrdiff_t hit = first_agreeing(text, s + 16 * q, ms[q]);
            if (hit >= 0) return hit;
        }
    }
    for (; s + 16 <= starts; s += 16) {
        const std::ptrdiff_t hit = first_agreeing(text, s, passing(s));
        if (hit >= 0) return hit;
    }
    *done = s;
    return -1;
}
#endif

#ifdef VYK_MATCH_WIDE
// Wider vectors for the filter: only the functions compiled for their
// instruction set may use them, so nothing here is a lambda. A byte and its
// other case differ in bit 5 alone, so one OR and one compare take both.
namespace {
char case_bit(unsigned char a, unsigned char b) { return static_cast<char>(a == b ? 0 : 0x20); }
}  // namespace

__attribute__((target("avx2"))) std::ptrdiff_t ScanMatcher::find_avx2(const unsigned char* text, std::size_t starts,
                                                                      std::size_t* done) const {
    const __m256i or1 = _mm256_set1_epi8(case_bit(a1_, b1_)), or2 = _mm256_set1_epi8(case_bit(a2_, b2_));
    const __m256i c1 = _mm256_or_si256(_mm256_set1_epi8(static_cast<char>(a1_)), or1);
    const __m256i c2 = _mm256_or_si256(_mm256_set1_epi8(static_cast<char>(a2_)), or2);
    const unsigned char* p1 = text + at1_;
    const unsigned char* p2 = text + at2_;
    std::size_t s = 0;
    // The filter in a loop with no call, which would cost its vectors their
    // registers.
    for (;;) {
        std::uint64_t mask = 0;
        for (; s + 64 <= starts; s += 64) {
            for (std::size_t h = 0; h < 2; ++h) {
                const __m256i v1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p1 + s + 32 * h));
                const __m256i v2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p2 + s + 32 * h));
                const __m256i e1 = _mm256_cmpeq_epi8(_mm256_or_si256(v1, or1), c1);
                const __m256i e2 = _mm256_cmpeq_epi8(_mm256_or_si256(v2, or2), c2);
                mask |= static_cast<std::uint64_t>(
                            static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_and_si256(e1, e2))))
                        << (32 * h);
            }
            if (mask != 0) break;
        }
        if (s + 64 > starts) break;
        const std::ptrdiff_t hit = first_agreeing(text, s, mask);
        if (hit >= 0) return hit;
        s += 64;
    }
    *done = s;
    return -1;
}

namespace {

// Whether the bytes of `len` at `at` are those of pat, A-Z taken as a-z with
// icase: a text of up to 64 bytes in a few operations and no call.
__attribute__((target("avx512f,avx512bw"))) inline bool agrees_avx512(const unsigned char* at, __mmask64 len,
                                                                      __m512i pat, bool icase) {
    __m512i t = _mm512_maskz_loadu_epi8(len, at);
    if (icase) {
        const __mmask64 upper =
            _mm512_cmplt_epu8_mask(_mm512_sub_epi8(t, _mm512_set1_epi8('A')), _mm512_set1_epi8(26));
        t = _mm512_mask_add_epi8(t, upper, t, _mm512_set1_epi8(0x20));
    }
    return _mm512_cmpneq_epi8_mask(t, pat) == 0;
}

}  // namespace

// Two vectors a round in a loop of their own, with one test for both.
__attribute__((target("avx512f,avx512bw"))) std::ptrdiff_t ScanMatcher::find_avx512(const unsigned char* text,
                                                                                    std::size_t starts,
                                                                                    std::size_t* done) const {
    const __m512i or1 = _mm512_set1_epi8(case_bit(a1_, b1_)), or2 = _mm512_set1_epi8(case_bit(a2_, b2_));
    const __m512i c1 = _mm512_or_si512(_mm512_set1_epi8(static_cast<char>(a1_)), or1);
    const __m512i c2 = _mm512_or_si512(_mm512_set1_epi8(static_cast<char>(a2_)), or2);
    const bool short_text = plen_ <= 64;
    const __mmask64 len = plen_ >= 64 ? ~__mmask64{0} : (__mmask64{1} << plen_) - 1;
    const __m512i pat = _mm512_maskz_loadu_epi8(len, pat_.data());
    const unsigned char* p1 = text + at1_;
    const unsigned char* p2 = text + at2_;
    std::size_t s = 0;
    for (;;) {
        __mmask64 m[2] = {0, 0};
        for (; s + 128 <= starts; s += 128) {
            for (std::size_t h = 0; h < 2; ++h) {
                const __m512i v1 = _mm512_loadu_si512(p1 + s + 64 * h);
                const __m512i v2 = _mm512_loadu_si512(p2 + s + 64 * h);
                m[h] = _mm512_mask_cmpeq_epi8_mask(_mm512_cmpeq_epi8_mask(_mm512_or_si512(v1, or1), c1),
                                                   _mm512_or_si512(v2, or2), c2);
            }
            if ((m[0] | m[1]) != 0) break;
        }
        if (s + 128 > starts) break;
        for (std::size_t h = 0; h < 2; ++h) {
            for (std::uint64_t mask = m[h]; mask; mask &= mask - 1) {
                const std::size_t k = s + 64 * h + static_cast<unsigned>(__builtin_ctzll(mask));
                if (short_text ? agrees_avx512(text + k, len, pat, icase_) : agrees(text + k))
                    return static_cast<std::ptrdiff_t>(k);
            }
        }
        s += 128;
    }
    *done = s;
    return -1;
}
#endif

std::ptrdiff_t ScanMatcher::find(const unsigned char* text, std::size_t n) const {
    const auto plen = static_cast<std::size_t>(plen_);
    if (plen == 0) return 0;
    if (plen > n) return -1;
    const std::size_t starts = n - plen + 1;
    std::size_t done = 0;
#ifdef VYK_MATCH_WIDE
    if (isa_ != ScanIsa::base) {
        const std::ptrdiff_t hit =
            isa_ == ScanIsa::avx512 ? find_avx512(text, starts, &done) : find_avx2(text, starts, &done);
        if (hit >= 0) return hit;
        return find_scalar(text, done, starts);
    }
#endif
#ifdef __SSE2__
    const std::ptrdiff_t hit = find_vector(text, starts, &done);
    if (hit >= 0) return hit;
#endif
    return find_scalar(text, done, starts);
}

}  // namespace vyk
