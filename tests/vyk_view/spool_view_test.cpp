// Input that arrives over time, viewed from its spool: paging on takes the
// spool on with it past the stretch it reads ahead.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "../vyk_reader/compressed_fixture.h"
#include "viewer_fixture.h"
#include "vyk/decompress/format.h"
#include "vyk/decompress/library.h"
#include "vyk/spool.h"
#include "vyk/state.h"

namespace {

class SpoolView : public vyktest::ViewerTest {
protected:
    void TearDown() override {
        vyk::NAMED_FILES.clear();
        ViewerTest::TearDown();
    }

    // Views content through a spool, fed from a file: unlike a pipe it never
    // runs dry, so every command finds the spool's whole stretch there.
    void view_spooled(const std::string& content, const std::string& keys, bool decompress = false) {
        write_file("INPUT", content);
        std::FILE* input = std::fopen("INPUT", "rb");
        ASSERT_NE(input, nullptr);
        std::string error;
        vyk::NamedFile file;
        file.spool = vyk::Spool::start(dup(fileno(input)), &error, {}, decompress);
        std::fclose(input);
        ASSERT_TRUE(file.spool) << error;
        file.shown = "(standard input)";
        vyk::NAMED_FILES.clear();
        vyk::NAMED_FILES.push_back(file);
        view("-", keys);
    }
};

TEST_F(SpoolView, PagesToTheEndOfInputLongerThanItsReadAhead) {
    constexpr int LINES = 100000;
    const std::string text = vyktest::numbered_lines(LINES, std::string(40, '.') + " line ");
    ASSERT_GT(static_cast<std::int64_t>(text.size()), vyk::Spool::READ_AHEAD);
    std::string keys;
    for (int i = 0; i < LINES / 23 + 2; ++i) keys += "PgDn ";
    view_spooled(text, keys);
    const std::string last = std::string(40, '.') + " line " + std::to_string(LINES);
    bool shown = false;
    for (int r = 1; r <= 23; ++r) shown = shown || window_row(r) == last;
    EXPECT_TRUE(shown) << window_row(1);
}

TEST_F(SpoolView, AMissingLibraryShowsTheBytesAndNamesItOnTheStatusRow) {
    const std::string packed = qxtest::compressed("gzip -c", "alpha\n");
    if (packed.empty()) GTEST_SKIP() << "no gzip";
    vyk::PAGER_KEYS = 1;
    vyk::TEXT_KIND = vyk::linux_text(8);
    decompress::fail_library_opens(true);
    view_spooled(packed, "", true);
    decompress::fail_library_opens(false);
    vyk::PAGER_KEYS = 0;
    EXPECT_NE(window_row(1).substr(0, 5), "alpha");
    const std::string library = decompress::library_of(decompress::Format::gzip);
    EXPECT_NE(row_text(25).find(library + " cannot be loaded"), std::string::npos) << row_text(25);
}

}  // namespace
