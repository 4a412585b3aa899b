// The standalone viewer on a screen of the terminal's size: the frame, the
// status row and the text window fill it, and a new size repaints at once
// with the window's top line kept, under a help screen, a prompt or a
// "Not found" too, leaving no cell of the old size.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "console/attach.h"
#include "console/text_mode.h"
#include "viewer_fixture.h"
#include "vyk/help.h"

namespace {

using vyktest::numbered_lines;

class SizedView : public vyktest::ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        con::set_screen_sized_by_backend(true);
    }
    void TearDown() override {
        con::set_screen_sized_by_backend(false);
        ViewerTest::TearDown();
    }
    // A fresh console of size, as a terminal of that size starts one.
    void start_at(con::ScreenSize size) {
        backend.set_screen_size(size);
        con::attach(&backend);
    }
    // Every cell and the cursor of the screen as it stands.
    static std::string picture() {
        const con::Screen& s = con::model();
        std::string out = std::to_string(s.cols) + "x" + std::to_string(s.rows) + "\n";
        for (int y = 1; y <= s.rows; ++y) {
            for (int x = 1; x <= s.cols; ++x) out += {static_cast<char>(s.at(x, y).ch), static_cast<char>(s.at(x, y).attr)};
            out += '\n';
        }
        return out + std::to_string(s.cur_x) + "," + std::to_string(s.cur_y);
    }
};

TEST_F(SizedView, TheViewerFillsTheScreenAndParksTheCursorAtItsLastCell) {
    write_file("T.TXT", numbered_lines(1000));
    for (const con::ScreenSize size : {con::ScreenSize{80, 24}, {120, 40}, {200, 60}, {20, 4}, {255, 255}}) {
        SCOPED_TRACE(std::to_string(size.cols) + "x" + std::to_string(size.rows));
        start_at(size);
        EXPECT_FALSE(view("T.TXT", "PgDn"));
        const int height = size.rows - 2;
        EXPECT_EQ(row_text(1, 2, 7), "Line: (");
        EXPECT_EQ(number_field(), std::string(5 - std::to_string(height + 1).size(), ' ') + std::to_string(height + 1));
        EXPECT_EQ(window_row(1), "line " + std::to_string(height + 1));
        EXPECT_EQ(window_row(height), "line " + std::to_string(2 * height));
        EXPECT_EQ(row_text(size.rows), std::string(static_cast<std::size_t>(size.cols), ' '));
        EXPECT_EQ(attr_at(size.cols, 1) & 0x70, 0x70u) << "the title row reaches the last column";
        EXPECT_EQ(con::model().cur_x, size.cols);
        EXPECT_EQ(con::model().cur_y, size.rows);
    }
}

TEST_F(SizedView, ALongLineShowsAsWideAsTheScreen) {
    write_file("L.TXT", std::string(300, 'a') + "b\n");
    start_at({200, 30});
    EXPECT_FALSE(view("L.TXT", ""));
    EXPECT_EQ(window_row(1), std::string(200, 'a'));
    EXPECT_FALSE(view("L.TXT", "w"));
    EXPECT_EQ(window_row(2), std::string(100, 'a') + "b");
}

// A resize in each of the viewer's waits, then the key that ends the wait:
// the screen is the one a viewer started at the new size shows on the same
// window, every cell of it.
TEST_F(SizedView, ANewSizeRepaintsEveryWaitAndKeepsTheTopLine) {
    write_file("T.TXT", numbered_lines(500));
    struct Case {
        const char* name;
        std::string keys;
    };
    const Case cases[] = {
        {"paging", "Resize=60x20"},
        {"larger", "Resize=200x60"},
        {"the help screen", "? Resize=60x20 Resize=90x30 Space"},
        {"the prompt", "F \"zz\" Resize=60x20 Esc"},
        {"not found", "F \"zzz\" Enter Resize=60x20 Space"},
        {"not found, larger", "F \"zzz\" Enter Resize=200x60 Space"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start_at({120, 40});
        // Line 39 on top, then the wait and the new size.
        EXPECT_FALSE(view("T.TXT", "PgDn " + c.keys));
        const std::string resized = picture();
        // The same top line at the new size, reached by a viewer started there.
        start_at(con::model().size());
        std::string downs;
        for (int i = 1; i < 39; ++i) downs += "Down ";
        EXPECT_FALSE(view("T.TXT", downs));
        EXPECT_EQ(resized, picture());
    }
}

TEST_F(SizedView, TheSearchAfterANewSizeCentresInTheNewWindow) {
    write_file("T.TXT", numbered_lines(500));
    start_at({120, 40});
    EXPECT_FALSE(view("T.TXT", "Resize=60x20 F \"line 300\" Enter"));
    // 18 rows: the hit ends on the 9th.
    EXPECT_EQ(window_row(9), "line 300");
    EXPECT_EQ(row_text(20), std::string(60, ' '));
}

std::vector<std::string> words_of(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// A screen narrower or shorter than the 80-column help shows it wrapped to
// its width, a page a key: every word in order, none cut at the edge, the
// last column untouched, each page asking for a key, the last key closing.
TEST_F(SizedView, TheHelpWrapsToASmallScreenAPageAKey) {
    write_file("T.TXT", numbered_lines(100));
    std::vector<std::string> help;
    for (std::size_t k = 0; k + 1 < vyk::help_detail::ENTRIES.size(); ++k)
        for (const std::string& w : words_of(vyk::help_detail::ENTRIES[k].text)) help.push_back(w);
    for (const con::ScreenSize size : {con::ScreenSize{76, 25}, {60, 20}, {40, 12}, {20, 8}, {20, 4}, {80, 10}}) {
        SCOPED_TRACE(std::to_string(size.cols) + "x" + std::to_string(size.rows));
        std::vector<std::string> shown;
        std::string keys = "?";
        for (int page = 0;; ++page, keys += " Space") {
            ASSERT_LT(page, 40) << "the help never closes";
            start_at(size);
            EXPECT_FALSE(view("T.TXT", keys));
            if (window_row(1) == "line 1") break;
            std::string text;
            for (int y = 2; y < size.rows; ++y) {
                text += row_text(y) + "\n";
                EXPECT_EQ(row_text(y, size.cols), " ") << "row " << y;
            }
            const std::vector<std::string> words = words_of(text);
            const auto press = std::find(words.begin(), words.end(), "Press");
            ASSERT_NE(press, words.end()) << text;
            shown.insert(shown.end(), words.begin(), press);
        }
        EXPECT_EQ(shown, help);
    }
}

// A file that cannot be opened: at a new size the frame, the reason and the
// request for a key again, within the screen.
TEST_F(SizedView, AFailedOpenSaysWhyAgainAtANewSize) {
    std::filesystem::create_directory("DIR");
    vyk::NamedFile file;
    file.path = "DIR";
    file.shown = "DIR";
    vyk::NAMED_FILES.assign(1, file);
    start_at({80, 24});
    EXPECT_FALSE(view("DIR", "Resize=60x20"));
    EXPECT_EQ(row_text(2, 1, 25), vyk::NOACCESS);
    EXPECT_EQ(row_text(20, 1, 24), vyk::PRESSKEY);
    EXPECT_FALSE(view("DIR", "Resize=20x4"));
    EXPECT_EQ(row_text(1, 2, 7), "Line: (");
    // Cut at the screen's edge, on the first opening and at a new size alike,
    // never running onto the next row.
    for (const bool resized : {true, false}) {
        SCOPED_TRACE(resized ? "at a new size" : "from the start");
        if (!resized) {
            start_at({20, 4});
            EXPECT_FALSE(view("DIR", ""));
        }
        EXPECT_EQ(row_text(2), "File in use.  (Try l");
        EXPECT_EQ(row_text(3), std::string(20, ' '));
        EXPECT_EQ(row_text(4), "Press a key to cont ");
    }
    vyk::NAMED_FILES.clear();
}

}  // namespace
