// The reader's block scans over a vector form V (VectorBlockScans), written
// once for every instruction set, or byte by byte (ByteBlockScans); the
// scalar ends are shared by all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "vyk/scan/byte_scan.h"

namespace vyk::scan {
namespace {

// The scalar end of a copy: byte by byte up to the first that needs attention.
inline std::size_t copy_tail(unsigned char* dst, const unsigned char* src, std::size_t i, std::size_t n, unsigned char lec) {
    for (; i < n && !needs_attention(src[i], lec); ++i) dst[i] = src[i];
    return i;
}

inline std::int64_t count_ends_tail(const unsigned char* p, std::size_t i, std::size_t n, unsigned char lec) {
    std::int64_t ends = 0;
    for (; i < n; ++i) ends += p[i] == lec;
    return ends;
}

inline std::ptrdiff_t last_line_end_tail(const unsigned char* p, std::size_t i, unsigned char lec) {
    while (i > 0) {
        --i;
        if (p[i] == 0 || p[i] == lec) return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

// Checks each candidate of a vector's bit mask in order; the first byte that
// really needs attention ends the scan.
inline bool first_in_mask(const unsigned char* chunk, std::uint64_t mask, unsigned char lec, std::size_t* at) {
    for (; mask; mask &= mask - 1) {
        const auto k = static_cast<std::size_t>(__builtin_ctzll(mask));
        if (needs_attention(chunk[k], lec)) {
            *at = k;
            return true;
        }
    }
    return false;
}

template <class V>
struct VectorBlockScans {
    // Candidates are bytes up to 13 and the line end; the few control bytes
    // the reads pass as text are weeded out after. The vector that holds the
    // run's end is stored with NULs from there on, so a copy never leaves
    // anything but the run and NULs behind it.
    static std::size_t copy_run(unsigned char* dst, const unsigned char* src, std::size_t n, unsigned char lec) {
        const typename V::T line_end = V::set1(lec);
        std::size_t i = 0;
        for (; i + V::WIDTH <= n; i += V::WIDTH) {
            typename V::T v = V::load(src + i);
            const std::uint64_t mask = V::bits(V::or_(V::at_most(v, 13), V::eq(v, line_end)));
            std::size_t k;
            const bool ends = mask && first_in_mask(src + i, mask, lec, &k);
            if (ends) v = V::and_(v, V::first(static_cast<int>(k)));
            V::store(dst + i, v);
            if (ends) return i + k;
        }
        return copy_tail(dst, src, i, n, lec);
    }

    static std::ptrdiff_t last_end(const unsigned char* p, std::size_t n, unsigned char lec) {
        const typename V::T line_end = V::set1(lec);
        std::size_t i = n;
        for (; i >= V::WIDTH; i -= V::WIDTH) {
            const typename V::T v = V::load(p + i - V::WIDTH);
            const std::uint64_t mask = V::bits(V::or_(V::eq(v, V::zero()), V::eq(v, line_end)));
            if (mask) return static_cast<std::ptrdiff_t>(i - V::WIDTH + 63 - __builtin_clzll(mask));
        }
        return last_line_end_tail(p, i, lec);
    }

    // Each byte of a vector counts the line ends in its lane, up to 255 of
    // them before the counts are summed into 64-bit lanes.
    static std::int64_t count_ends(const unsigned char* p, std::size_t n, unsigned char lec) {
        constexpr std::size_t ROUND = 255 * V::WIDTH;
        const typename V::T line_end = V::set1(lec);
        typename V::T sums = V::zero();
        std::size_t i = 0;
        while (n - i >= V::WIDTH) {
            const std::size_t left = (n - i) / V::WIDTH * V::WIDTH;
            const std::size_t round_end = i + (left < ROUND ? left : ROUND);
            typename V::T counts = V::zero();
            for (; i < round_end; i += V::WIDTH) counts = V::count(counts, V::eq(V::load(p + i), line_end));
            sums = V::add_sums(sums, counts);
        }
        std::int64_t lanes[sizeof(typename V::T) / 8];
        std::memcpy(lanes, &sums, sizeof lanes);
        std::int64_t ends = count_ends_tail(p, i, n, lec);
        for (const std::int64_t e : lanes) ends += e;
        return ends;
    }
};

struct ByteBlockScans {
    static std::size_t copy_run(unsigned char* dst, const unsigned char* src, std::size_t n, unsigned char lec) {
        return copy_tail(dst, src, 0, n, lec);
    }

    static std::ptrdiff_t last_end(const unsigned char* p, std::size_t n, unsigned char lec) {
        return last_line_end_tail(p, n, lec);
    }

    static std::int64_t count_ends(const unsigned char* p, std::size_t n, unsigned char lec) {
        return count_ends_tail(p, 0, n, lec);
    }
};

}  // namespace
}  // namespace vyk::scan
