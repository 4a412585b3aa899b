// Where a text with a space may stand once tabs are counted: its rarest
// piece within the text's length of a tab, or where that stretch reaches
// bytes the finder was not shown.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "vyk/scan/piece_near_tab.h"

namespace {

const std::string PAT = "ab zq";  // its piece: zq; 5 bytes
const std::string FILL(200, 'b');

std::ptrdiff_t find(const std::string& text, std::size_t from = 0, bool icase = false) {
    const vyk::PieceNearTab f(reinterpret_cast<const unsigned char*>(PAT.data()), static_cast<int>(PAT.size()), icase);
    return f.find(reinterpret_cast<const unsigned char*>(text.data()), from, text.size());
}

TEST(PieceNearTab, FindsThePieceOnlyWithinTheTextsLengthOfATab) {
    struct Case {
        const char* what;
        std::string text;
        std::ptrdiff_t found;
    };
    const Case cases[] = {
        {"no tab", FILL + "zq" + FILL, -1},
        {"a tab far before", FILL + "\t" + FILL + "zq" + FILL, -1},
        {"a tab far after", FILL + "zq" + FILL + "\t" + FILL, -1},
        {"a tab right before", FILL + "\tzq" + FILL, 201},
        {"a tab right after", FILL + "zq\t" + FILL, 200},
        {"a tab 4 before", FILL + "\tbbbzq" + FILL, 204},
        {"a tab 5 before", FILL + "\tbbbbzq" + FILL, -1},
        {"a tab 4 after", FILL + "zqbb\t" + FILL, 200},
        {"a tab 5 after", FILL + "zqbbb\t" + FILL, -1},
        {"the first piece far, the second near", FILL + "zq" + FILL + "zq\t" + FILL, 402},
        {"tabs between pieces, near none", FILL + "zq" + FILL + "\t" + FILL + "zq" + FILL, -1},
        {"other case", FILL + "\tZq" + FILL, -1},
        {"its stretch before the text's start", "bzq" + FILL, 1},
        {"its stretch past the text's end", FILL + "zqb", 200},
    };
    for (const Case& c : cases) EXPECT_EQ(find(c.text), c.found) << c.what;
    EXPECT_EQ(find(FILL + "\tZq" + FILL, 0, true), 201) << "other case, folded";
    EXPECT_EQ(find(FILL + "zq\t" + FILL + "\tzq" + FILL, 201), 404) << "from past the first";
}

}  // namespace
