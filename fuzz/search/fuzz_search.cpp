// Both matchers, the record matcher and the fast scan's (on each instruction
// set it is built for that the processor has), against a naive search, on
// random patterns and texts in both case modes; and the piece of a pattern
// that the fast scan looks for in text with tabs: wherever the text, its
// tabs and bells widened into spaces as a record read widens them, holds
// the pattern, the raw text holds the piece.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "naive_search.h"
#include "vyk/scan/matcher.h"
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
    const int expected = qxtest::naive_search(pat, text, icase);
    if (got != expected) std::abort();
    for (const auto isa : {vyk::ScanIsa::avx512, vyk::ScanIsa::avx2, vyk::ScanIsa::base}) {
        vyk::SCAN_ISA_LIMIT = isa;
        const vyk::ScanMatcher scan(p, static_cast<int>(pat.size()), icase);
        if (scan.find(reinterpret_cast<const unsigned char*>(text.data()), text.size()) != expected) std::abort();
    }
    check_piece(pat, text, icase);
    return 0;
}
