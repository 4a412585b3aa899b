// Both matchers, the record matcher and the fast scan's (on each instruction
// set it is built for that the processor has), against a naive search, on
// random patterns and texts in both case modes; and the piece of a pattern
// that the fast scan looks for in text with tabs: wherever the text, its
// tabs and bells widened into spaces as a record read widens them, holds
// the pattern, the raw text holds the piece. And a helper's word on a chunk
// of the text: where the scan takes it, its walk's state after the chunk is
// that of a walk straight through, and the pattern starts nowhere in it.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "naive_search.h"
#include "vyk/scan/chunk_pass.h"
#include "vyk/scan/matcher.h"
#include "vyk/scan/walk.h"
#include "vyk/search.h"

namespace {

// The text as a record read stores it: tabs to the next multiple of 4,
// bells as spaces.
std::string widened(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\t')
            out.append(4 - out.size() % 4, ' ');
        else
            out += c == '\a' ? ' ' : c;
    }
    return out;
}

void check_piece(const std::string& pat, const std::string& text, bool icase) {
    const auto* p = reinterpret_cast<const unsigned char*>(pat.data());
    const vyk::TextPiece piece = vyk::rarest_unspaced_piece(p, static_cast<int>(pat.size()), icase);
    if (piece.len == 0) {
        if (pat.find_first_not_of(' ') != std::string::npos) std::abort();
        return;
    }
    const std::string run = pat.substr(static_cast<std::size_t>(piece.at), static_cast<std::size_t>(piece.len));
    if (piece.at < 0 || run.size() != static_cast<std::size_t>(piece.len) || run.find(' ') != std::string::npos) std::abort();
    if (qxtest::naive_search(pat, widened(text), icase) >= 0 && qxtest::naive_search(run, text, icase) < 0) std::abort();
    const vyk::ScanMatcher scan(p + piece.at, piece.len, icase);
    if (scan.find(reinterpret_cast<const unsigned char*>(text.data()), text.size()) != qxtest::naive_search(run, text, icase))
        std::abort();
}

struct ChunkCase {
    vyk::walk::Rules rules;
    std::size_t at, len;
};

ChunkCase chunk_case(FuzzedDataProvider& in) {
    ChunkCase c;
    c.rules.line_end = in.ConsumeBool() ? 10 : 13;
    c.rules.text_has_space = in.ConsumeBool();
    c.rules.tabs_widen = in.ConsumeBool();
    c.at = in.ConsumeIntegralInRange<std::size_t>(1, 4096);
    c.len = in.ConsumeIntegralInRange<std::size_t>(1, 4096);
    return c;
}

void check_chunk_pass(const std::string& pat, const std::string& text, bool icase, const ChunkCase& c) {
    if (c.at + c.len > text.size()) return;
    // The walk's loads reach 64 bytes behind what it walks.
    std::vector<unsigned char> bytes(text.begin(), text.end());
    bytes.resize(text.size() + 80, ' ');
    const auto at = static_cast<std::int64_t>(c.at), len = static_cast<std::int64_t>(c.len);
    vyk::walk::State straight, before;
    if (vyk::walk::walk(bytes.data(), 0, 0, at + len, c.rules, straight) >= 0) return;
    if (vyk::walk::walk(bytes.data(), 0, 0, at, c.rules, before) >= 0) std::abort();
    const auto* p = reinterpret_cast<const unsigned char*>(pat.data());
    const int plen = static_cast<int>(pat.size());
    const vyk::ScanMatcher finder(p, plen, icase);
    const std::int64_t end = std::min<std::int64_t>(static_cast<std::int64_t>(text.size()), at + len + plen + 1);
    const vyk::ChunkSummary s = vyk::summarize_chunk(bytes.data(), 0, at, len, end, finder, plen, c.rules);
    if (!vyk::pass_by_summary(s, at, c.rules, &before)) return;
    if (before.records != straight.records || before.lines != straight.lines ||
        before.record_start != straight.record_start || before.extra != straight.extra)
        std::abort();
    const std::string starts = text.substr(c.at, std::min<std::size_t>(text.size() - c.at, c.len + pat.size() - 1));
    if (pat.empty() || qxtest::naive_search(pat, starts, icase) >= 0) std::abort();
}

// Wrapped rows cut by shown columns: a walk in two parts counts as one
// straight through, the open line's rows carried across.
void check_shown_rows_split(const std::string& text, const ChunkCase& c, bool utf8) {
    if (c.at + c.len > text.size()) return;
    std::vector<unsigned char> bytes(text.begin(), text.end());
    bytes.resize(text.size() + 80, ' ');
    vyk::walk::Rules rules = c.rules;
    rules.line_end = 10;
    rules.nul_ends = false;
    rules.tab_stop = 8;
    rules.record_max = INT64_MAX / 16;
    rules.wrap = rules.shown_rows = true;
    rules.utf8 = utf8;
    rules.width = static_cast<unsigned>(c.at % 97 + 1);
    rules.row_restart = 2048;
    const auto at = static_cast<std::int64_t>(c.at), end = at + static_cast<std::int64_t>(c.len);
    vyk::walk::State straight, split;
    if (vyk::walk::walk(bytes.data(), 0, 0, end, rules, straight) >= 0) return;
    if (vyk::walk::walk(bytes.data(), 0, 0, at, rules, split) >= 0 || vyk::walk::walk(bytes.data(), 0, at, end, rules, split) >= 0)
        return;  // the split reached a stop the straight walk passed: a character cut by the first part's end
    if (split.records != straight.records || split.lines != straight.lines || split.record_start != straight.record_start)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const bool icase = in.ConsumeBool();
    const ChunkCase chunk = chunk_case(in);
    const std::string pat = in.ConsumeRandomLengthString(80);
    const std::string text = in.ConsumeRemainingBytesAsString();
    check_shown_rows_split(text, chunk, icase);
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
    check_piece(pat, text, icase);
    check_chunk_pass(pat, text, icase, chunk);
    return 0;
}
