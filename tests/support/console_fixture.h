// A headless console attached for the length of a test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/attach.h"
#include "console/cp437.h"
#include "console/headless.h"

namespace qxtest {

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override { con::attach(&backend); }
    void TearDown() override { con::attach(nullptr); }

    void keys(const std::vector<std::uint16_t>& codes) { backend.add_keys(codes); }
    void script(const std::string& s) { ASSERT_EQ(backend.add_script(s), ""); }

    // The characters of screen row y from column x, n cells (to the row's
    // end unless told), as UTF-8.
    static std::string row_text(int y, int x = 1, int n = -1) {
        if (n < 0) n = con::model().cols - x + 1;
        std::string out;
        for (int i = 0; i < n; ++i) out += con::cp437_utf8(con::model().at(x + i, y).ch);
        return out;
    }
    // Raw character bytes of a row span.
    static std::string row_bytes(int y, int x = 1, int n = -1) {
        if (n < 0) n = con::model().cols - x + 1;
        std::string out;
        for (int i = 0; i < n; ++i) out += static_cast<char>(con::model().at(x + i, y).ch);
        return out;
    }
    static unsigned attr_at(int x, int y) { return con::model().at(x, y).attr; }

    con::HeadlessBackend backend;
};

}  // namespace qxtest
