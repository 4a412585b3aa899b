// The pager's title row: the line number counted after a jump, with the
// moves since, as wide as it needs, and the percentage at the row's end.
#include <gtest/gtest.h>

#include <string>

#include "viewer_fixture.h"
#include "vyk/state.h"

namespace {

class PagerPosition : public vyktest::ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        vyk::TEXT_KIND = vyk::linux_text(8);
    }
    void TearDown() override {
        vyk::NAMED_FILES.clear();
        ViewerTest::TearDown();
    }
    void view_named(const std::string& name, const std::string& keys) {
        vyk::NamedFile file;
        file.path = name;
        file.shown = name;
        vyk::NAMED_FILES.assign(1, file);
        view(name, keys);
    }
};

constexpr int LINES = 150000;

TEST_F(PagerPosition, TheNumberAfterAJumpIsCountedAndShownWhole) {
    write_file("n.txt", vyktest::numbered_lines(LINES));
    // End puts line LINES - 21 at the top. The keys all come before the
    // count ends, so the moves after it are added to it.
    const struct {
        const char* keys;
        std::int64_t top;
        const char* place;
    } cases[] = {
        {"End", LINES - 21, "100%"},
        {"End Up Up", LINES - 23, "99%"},
        {"End PgUp", LINES - 21 - 23, "99%"},
        {"End Home", 1, "0%"},
        {"w End", LINES - 21, "100%"},
    };
    for (const auto& c : cases) {
        view_named("n.txt", c.keys);
        const std::string title = row_text(1);
        std::string number = std::to_string(c.top);
        number.insert(0, number.size() < 5 ? 5 - number.size() : 0, ' ');
        const std::string field = "Line: (" + number + ")";
        EXPECT_EQ(title.substr(1, field.size()), field) << c.keys << ": " << title;
        EXPECT_NE(title.find("n.txt"), std::string::npos) << c.keys << ": " << title;
        EXPECT_EQ(title.substr(title.size() - std::string(c.place).size()), c.place) << c.keys << ": " << title;
        EXPECT_EQ(window_row(1), "line " + std::to_string(c.top)) << c.keys;
    }
}

TEST_F(PagerPosition, ALongNumberShortensTheNameRatherThanRunIntoIt) {
    write_file("n.txt", vyktest::numbered_lines(LINES));
    const std::string name(70, 'x');
    write_file(name, vyktest::numbered_lines(LINES));
    view_named(name, "End");
    const std::string title = row_text(1);
    EXPECT_EQ(title.substr(1, 15), "Line: (149979) ") << title;
    EXPECT_NE(title.find("...xxx"), std::string::npos) << title;
}

TEST_F(PagerPosition, TheLoadersViewerKeepsItsBlankField) {
    vyk::TEXT_KIND = vyk::DOS_TEXT;
    write_file("N.TXT", vyktest::numbered_lines(100));
    view("N.TXT", "End");
    EXPECT_EQ(number_field(), "     ");
    EXPECT_EQ(row_text(1).find('%'), std::string::npos);
}

}  // namespace
