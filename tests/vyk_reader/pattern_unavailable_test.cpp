// Without the expression library, a text with an expression's syntax is
// searched as the text it is, and the status row says so once a run. The
// library is named away before the first expression: this test needs a
// process of its own, as CTest gives each.
#include <cstdio>
#include <string>

#include "line_search_fixture.h"
#include "vyk/find.h"
#include "vyk/pattern/pcre2_library.h"
#include "vyk/shown_search.h"

namespace {

class PatternUnavailable : public qxtest::LineSearchTest {
protected:
    void TearDown() override {
        vyk::SEARCH_ARG.fill(0);
        qxtest::LineSearchTest::TearDown();
    }
};

TEST_F(PatternUnavailable, SearchedAsTextAndSaidOnce) {
    vyk::PCRE2_LIBRARY_NAME = "libqx-no-such-library.so";
    open_text("q1-menu\nq.-menu\n");
    std::snprintf(vyk::SEARCH_ARG.data(), vyk::SEARCH_ARG.size(), "%s", "q.-menu");
    vyk::IGNORE_CASE = 0;
    vyk::PAGER_MATCHER.prepare();
    const char* notice = vyk::PAGER_MATCHER.notice();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(std::string(notice).rfind("Regular expressions unavailable: searched as text.", 0), 0u);
    EXPECT_EQ(vyk::PAGER_MATCHER.notice(), nullptr);
    vyk::SEARCH_FLAG = 1;
    ASSERT_TRUE(vyk::PAGER_MATCHER.scan_forward());
    EXPECT_EQ(offset(), 16);  // behind the line holding the text itself
    vyk::PAGER_MATCHER.prepare();
    EXPECT_EQ(vyk::PAGER_MATCHER.notice(), nullptr);
}

}  // namespace
