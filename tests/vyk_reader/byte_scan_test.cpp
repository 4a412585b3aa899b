// The reader's block scans on each instruction set the processor has: every
// form stops where a byte-by-byte scan would, whatever the byte's place in a
// vector, and writes nothing but the run and NULs, never past its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vyk/scan/byte_scan.h"
#include "vyk/scan/isa.h"

namespace {

constexpr vyk::ScanIsa ISAS[] = {vyk::ScanIsa::avx512, vyk::ScanIsa::avx2, vyk::ScanIsa::base};

class ByteScan : public ::testing::TestWithParam<vyk::ScanIsa> {
protected:
    void SetUp() override { vyk::SCAN_ISA_LIMIT = GetParam(); }
    void TearDown() override { vyk::SCAN_ISA_LIMIT = vyk::ScanIsa::avx512; }
};

TEST_P(ByteScan, ACopyStopsAtTheFirstByteThatNeedsAttention) {
    constexpr unsigned char lec = 13;
    // Bytes the reads act on, and bytes up to 13 they pass as text.
    const struct {
        unsigned char byte;
        bool stops;
    } bytes[] = {{0, true}, {7, true}, {8, true}, {9, true}, {10, true}, {13, true}, {1, false}, {12, false}};
    for (const auto b : bytes) {
        for (std::size_t n : {1u, 15u, 16u, 17u, 31u, 32u, 33u, 64u, 100u}) {
            for (std::size_t at = 0; at < n; ++at) {
                std::string src(n, 'a');
                src[at] = static_cast<char>(b.byte);
                std::vector<unsigned char> dst(n + 64, 0xEE);
                const auto* s = reinterpret_cast<const unsigned char*>(src.data());
                const std::size_t run = vyk::scan::copy_plain_run(dst.data(), s, n, lec);
                ASSERT_EQ(run, b.stops ? at : n) << int(b.byte) << " at " << at << " of " << n;
                for (std::size_t i = 0; i < run; ++i) ASSERT_EQ(dst[i], s[i]) << i;
                for (std::size_t i = run; i < n; ++i) ASSERT_TRUE(dst[i] == 0 || dst[i] == 0xEE) << i;
                for (std::size_t i = n; i < dst.size(); ++i) ASSERT_EQ(dst[i], 0xEE) << i;
            }
        }
    }
}

TEST_P(ByteScan, TheLastLineEndIsFoundWhereverItStands) {
    for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 33u, 64u, 100u}) {
        const std::string plain(n, 'a');
        const auto* p = reinterpret_cast<const unsigned char*>(plain.data());
        EXPECT_EQ(vyk::scan::last_line_end(p, n, 10), -1) << n;
        for (std::size_t at = 0; at < n; ++at) {
            for (const char end : {'\n', '\0'}) {
                std::string text = plain;
                text[at] = end;
                if (at > 0) text[0] = '\n';  // an earlier one does not count
                const auto* t = reinterpret_cast<const unsigned char*>(text.data());
                ASSERT_EQ(vyk::scan::last_line_end(t, n, 10), static_cast<std::ptrdiff_t>(at)) << at << " of " << n;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachInstructionSet, ByteScan, ::testing::ValuesIn(ISAS),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)); });

}  // namespace
