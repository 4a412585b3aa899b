// A helper's word on a chunk: a chunk where the search text starts is never
// passed, though the text runs on past the chunk's end.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "vyk/scan/chunk_pass.h"
#include "vyk/scan/matcher.h"
#include "vyk/scan/walk.h"

namespace {

TEST(ChunkSummary, AChunkWhereTheTextStartsInItsLastBytesIsNotPassed) {
    constexpr std::int64_t at = 256, len = 512;
    const std::string line = "a short line\n";
    const vyk::walk::Rules rules;
    for (const int plen : {1, 2, 7, 40}) {
        const std::string pat = std::string("QUARRIXLOADERQUARRIXLOADERQUARRIXLOADER!").substr(0, plen);
        const vyk::ScanMatcher finder(reinterpret_cast<const unsigned char*>(pat.data()), plen, false);
        // The byte before the chunk, the text's length after it, one more
        // for the walk's look past it, and 64 readable behind those.
        const std::int64_t text_end = at + len + plen + 1;
        // At each of the chunk's last plen places, then just past its end.
        for (std::int64_t k = len - plen; k <= len; ++k) {
            std::string text;
            while (static_cast<std::int64_t>(text.size()) < text_end + 64) text += line;
            text.replace(static_cast<std::size_t>(at + k), pat.size(), pat);
            const std::vector<unsigned char> bytes(text.begin(), text.end());
            const vyk::ChunkSummary s =
                vyk::summarize_chunk(bytes.data(), 0, at, len, text_end, finder, plen, rules);
            EXPECT_EQ(s.passable, k == len) << "text of " << plen << " bytes at " << k << " in the chunk";
        }
    }
}

}  // namespace
