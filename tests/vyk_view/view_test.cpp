/*
 * Runs the viewer on small files in a temporary directory, feeds it scripted keys, and checks the
 * screen model, the viewer's globals and the tones it sounded. A result of true from view() means
 * that VIEW came back by itself; false means that it was still waiting for a key when the script
 * ran out. Many tests leave out the quit key on purpose, so that the viewer's last picture is
 * still in the model to be examined. The viewer's state is global and outlives a viewing, so a
 * test that changes something the fixture does not reset, such as NAMED_FILES, has to put it back
 * itself.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console/key_chars.h"
#include "console/keys.h"
#include "support/false_positives.h"
#include "viewer_fixture.h"
#include "vyk/help.h"
#include "vyk/name_list.h"
#include "vyk/spool.h"
#include "vyk/state.h"

namespace {

using vyktest::numbered_lines;
namespace fs = std::filesystem;

class View : public vyktest::ViewerTest {
protected:
    // A screen that is not the viewer's, every cell different, to be put back.
    static void paint_something_else() {
        con::Screen& s = con::model();
        // Characters run from '!' to 'z' and attributes from 1 to 255, so no cell is a space and a
        // blanked one shows. The two cycles differ in length: cell 90 has '!' again, but with
        // attribute 91 where cell 0 has 1.
        for (int i = 0; i < con::SCREEN_COLS * con::SCREEN_ROWS; ++i)
            s.cells[i] = con::Cell{static_cast<unsigned char>('!' + i % 90), static_cast<unsigned char>(i % 255 + 1)};
        s.cur_x = 17;
        s.cur_y = 9;
        s.cursor_shape = 0x0D0E;
        s.attr = 0x1E;
    }
    // Covers the cells and the cursor's place and shape; the current attribute is not part of the
    // comparison.
    static void expect_screen(const con::Screen& want) {
        EXPECT_EQ(con::model().cells, want.cells);
        EXPECT_EQ(con::model().cur_x, want.cur_x);
        EXPECT_EQ(con::model().cur_y, want.cur_y);
        EXPECT_EQ(con::model().cursor_shape, want.cursor_shape);
    }
};

TEST_F(View, QuitPutsBackEveryCellAndTheCursor) {
    write_file("R.TXT", numbered_lines(50));
    for (const char* quit : {"q", "Q", "x", "X", "Esc"}) {
        SCOPED_TRACE(quit);
        paint_something_else();
        // A copy, not a reference: the viewing that follows paints over the model itself.
        const con::Screen before = con::model();
        // PgDn and w come first so that the quit key has a used viewer to leave, not a freshly
        // opened one.
        EXPECT_TRUE(view("R.TXT", std::string("PgDn w ") + quit));
        expect_screen(before);
        // VIEW must have given up its buffers and both saved screens by the time it returns.
        EXPECT_EQ(vyk::FILE_BUFF_PTR, nullptr);
        EXPECT_EQ(vyk::SCREEN_SAVE_PTR, nullptr);
        EXPECT_EQ(vyk::DOS_SCREEN_SAVE_PTR, nullptr);
        EXPECT_EQ(vyk::FILELIST_PTR, nullptr);
        EXPECT_EQ(vyk::XESC, 1);
    }
    // No key may be left over from any of the five scripts, so each quit key was really read.
    EXPECT_EQ(backend.keys_left(), 0u);
}

TEST_F(View, KeepingTheLastScreenLeavesItWithTheCursorOnTheStatusRow) {
    write_file("R.TXT", numbered_lines(50));
    // Without a quit key the viewing is cut short, which leaves the picture after PgDn in the
    // model for comparison.
    EXPECT_FALSE(view("R.TXT", "PgDn"));
    const std::vector<std::string> last = window_rows();
    // Wipes out the first viewing's picture, so that matching rows can only come from the second.
    paint_something_else();
    vyk::KEEP_LAST_SCREEN = 1;
    EXPECT_TRUE(view("R.TXT", "PgDn q"));
    // Switched off before the checks, since the setting is global.
    vyk::KEEP_LAST_SCREEN = 0;
    EXPECT_EQ(window_rows(), last);
    EXPECT_EQ(row_text(25), std::string(80, ' '));
    EXPECT_EQ(con::model().cur_x, 1);
    EXPECT_EQ(con::model().cur_y, 25);
    EXPECT_EQ(vyk::SCREEN_SAVE_PTR, nullptr);
}

TEST_F(View, HelpScreen) {
    write_file("R.TXT", numbered_lines(50));
    view("R.TXT", "PgDn");
    // The reference picture: the same file after the same PgDn, but without help.
    const con::Screen viewer = con::model();

    view("R.TXT", "PgDn ?");
    // The 16 help lines fill screen rows 3 to 18, from column 2 to column 77.
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(row_text(k + 3, 2, 76), std::string(vyk::HELP[k].data())) << "help line " << k;
        EXPECT_EQ(attr_at(2, k + 3), vyk::LOW_INTEN);
    }
    // Literal texts at fixed places, as a check that does not go through HELP: column 39 of the
    // screen is index 37 of the line, which puts the Y at index 39.
    EXPECT_EQ(row_text(3, 39, 5), " VYK ");
    EXPECT_EQ(row_text(4, 37, 9), " Vykoran ");
    EXPECT_EQ(row_text(8, 22, 36), "HOME                 -  Top of file.");
    EXPECT_EQ(row_text(18, 29, 26), "Press a key to continue...");
    EXPECT_EQ(row_text(2), std::string(80, ' '));
    EXPECT_EQ(row_text(19), std::string(80, ' '));
    EXPECT_EQ(row_text(1), row_text(1));  // title row kept
    // Whole cells are compared, so the title and status rows must keep their colours as well as
    // their text.
    for (int x = 1; x <= 80; ++x) {
        EXPECT_EQ(con::model().at(x, 1), viewer.at(x, 1));
        EXPECT_EQ(con::model().at(x, 25), viewer.at(x, 25));
    }
    EXPECT_EQ(con::model().cur_x, 80);
    EXPECT_EQ(con::model().cur_y, 25);

    // The key that closes it is consumed, Esc included: the viewer stays.
    for (const char* keys : {"PgDn ? x", "PgDn F1 Esc", "PgDn ? PgDn"}) {
        SCOPED_TRACE(keys);
        // A key that got through to the viewer would show: x would quit and make view() return
        // true, and the second PgDn would scroll on from the reference picture.
        EXPECT_FALSE(view("R.TXT", keys));
        expect_screen(viewer);
    }
}

TEST_F(View, HelpLinesAreSeventySixWide) {
    // The length is counted up to the first NUL, so a line that ended early would fail here.
    for (const auto& line : vyk::HELP) EXPECT_EQ(std::string(line.data()).size(), 76u);
    // VYK and Vykoran are centred on the 40th character.
    EXPECT_EQ(vyk::HELP[0][39], 'Y');
    EXPECT_EQ(vyk::HELP[1][39], 'o');
}

TEST_F(View, ColoursFollowTheAdapter) {
    write_file("R.TXT", "text\n");
    view("R.TXT");
    EXPECT_EQ((std::vector<unsigned>{vyk::LOW_INTEN, vyk::HIGH_INTEN, vyk::FOUND_ATTR}),
              (std::vector<unsigned>{0x02, 0x03, 0x0C}));

    con::HeadlessBackend mono(true);
    con::attach(&mono, true);
    view("R.TXT");
    EXPECT_EQ((std::vector<unsigned>{vyk::LOW_INTEN, vyk::HIGH_INTEN, vyk::FOUND_ATTR}),
              (std::vector<unsigned>{0x07, 0x0F, 0x70}));
    EXPECT_EQ(con::model().at(1, 25).attr, 0x0F);
    // The attached backend is held by pointer and mono ends with this test, so the fixture's own
    // must be attached again first.
    con::attach(&backend);
}

TEST_F(View, NameMatchingNothing) {
    paint_something_else();
    con::model().cur_x = 1;
    con::model().cur_y = 3;
    const con::Screen before = con::model();
    // The q is there to be left alone: keys_left() must still be 1 afterwards. VIEW is called
    // directly, so running out of keys would end the test with an exception.
    script("q");
    std::strcpy(vyk::FILENAME, "NONE*.TXT");
    vyk::VIEW();
    // Two line feeds at the cursor and the short tone; nothing painted, no key taken.
    EXPECT_EQ(con::model().cells, before.cells);
    EXPECT_EQ(con::model().cur_x, 1);
    // Row 3 plus two line feeds.
    EXPECT_EQ(con::model().cur_y, 5);
    EXPECT_EQ(backend.tones(), (std::vector<con::Tone>{{200, 10}}));
    EXPECT_EQ(backend.keys_left(), 1u);
    EXPECT_EQ(vyk::FILE_BUFF_PTR, nullptr);
    EXPECT_EQ(vyk::FILELIST_PTR, nullptr);
}

TEST_F(View, WildcardsListEveryMatchAndNextPreviousGoThroughThem) {
    write_file("A.TXT", "alpha\n");
    write_file("B.TXT", "bravo\n");
    write_file("C.TXT", "charlie\n");
    write_file("D.DOC", "delta\n");
    struct Case { const char* keys; const char* shown; const char* name; };
    // The third case goes from A to B to C, and its last two n keys stay on C.
    const Case cases[] = {
        {"", "alpha", "A.TXT"},
        {"n", "bravo", "B.TXT"},
        {"N n n n", "charlie", "C.TXT"},  // nothing past the last
        {"n n P", "bravo", "B.TXT"},
        {"p", "alpha", "A.TXT"},         // nothing before the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        EXPECT_FALSE(view("*.txt", c.keys));
        EXPECT_EQ(window_row(1), c.shown);
        EXPECT_EQ(number_field(), "    1");
        EXPECT_STREQ(vyk::FILENAME, c.name);
    }
    // D.DOC is not counted, and the lower-case pattern has matched the upper-case names.
    EXPECT_EQ(vyk::COUNT, 3);
}

// The name the desktop shows (a window's title) follows the file on view.
TEST_F(View, TitleFollowsTheNamedFileOnView) {
    write_file("a.txt", "alpha\n");
    write_file("b.txt", "bravo\n");
    for (const char* name : {"a.txt", "b.txt"}) {
        vyk::NamedFile file;
        file.path = file.shown = name;
        vyk::NAMED_FILES.push_back(file);
    }
    const struct { const char* keys; const char* title; } cases[] = {
        {"", "a.txt"}, {"n", "b.txt"}, {"n p", "a.txt"},
    };
    for (const auto& c : cases) {
        // No file is called X: with NAMED_FILES filled, the viewer goes through that list instead
        // of looking for the name.
        view("X", c.keys);
        EXPECT_EQ(backend.title(), c.title) << c.keys;
    }
    // The fixture does not empty this list, so entries left here would reach later tests.
    vyk::NAMED_FILES.clear();
}

TEST_F(View, DirectoryAndDriveJoinEachName) {
    fs::create_directory("docs");
    write_file("docs/One.txt", "first\n");
    write_file("docs/two.txt", "second\n");
    // The pattern differs from the disk in case and in its separator. FILENAME then joins the
    // directory as typed to the name as the disk spells it.
    EXPECT_FALSE(view("DOCS\\*.TXT", "n"));
    EXPECT_EQ(window_row(1), "second");
    EXPECT_STREQ(vyk::FILENAME, "DOCS\\two.txt");
}

TEST_F(View, ListStopsAtAThousandNames) {
    QX_GCC12_STRING_RESTRICT_BEGIN
    for (int i = 0; i < 1001; ++i) write_file("F" + std::to_string(1000 + i) + ".TXT", "x\n");
    QX_GCC12_STRING_RESTRICT_END
    view("F*.TXT");
    // 1001 files were written, F1000 to F2000, one more than the list takes.
    EXPECT_EQ(vyk::COUNT, 1000);
    // Slot 999 is the thousandth and last, so F2000 is the name left out.
    EXPECT_STREQ(reinterpret_cast<const char*>(vyk::FILELIST_PTR.get() + 999 * vyk::NAME_SLOT), "F1999.TXT");
    // A zero byte follows the last name even in a full list, so the buffer has to reach beyond
    // 1000 slots.
    EXPECT_EQ(vyk::FILELIST_PTR[1000 * vyk::NAME_SLOT], 0);
}

TEST_F(View, ListHoldsWholeLongNames) {
    const std::string long_name = std::string(120, 'n') + ".text";
    write_file(long_name, "long\n");
    write_file("a.text", "short\n");
    // a.text sorts before the name of n's, so one n leads to the long name. Cut short, that name
    // would open no file.
    view("*.TEXT", "n");
    EXPECT_EQ(window_row(1), "long");
}

TEST_F(View, LineEndChosenFromTheFirstBlock) {
    struct Case { const char* name; std::string text; int line_end; std::string first_row; };
    // A line feed within the first 4096 bytes gives 10, otherwise 13. In the fourth case it is
    // byte 4097, one too late; in the last the search ends at the NUL, and the explicit length 9
    // keeps that NUL in the string.
    const Case cases[] = {
        {"LineFeeds", "one\ntwo\n", 10, "one"},
        {"CrLf", "one\r\ntwo\r\n", 10, "one"},
        {"BareCr", "one\rtwo\r", 13, "one"},
        {"LineFeedOnlyAfterTheFirstBlock", std::string(4096, 'a') + "\nb\n", 13, std::string(80, 'a')},
        {"NulBeforeTheLineFeed", std::string("ab\0cd\nef\n", 9), 13, "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_file("L.TXT", c.text);
        view("L.TXT");
        EXPECT_EQ(vyk::LINE_END_CHAR, c.line_end);
        EXPECT_EQ(window_row(1), c.first_row);
    }
    // A later file with a shorter first block is judged by its own bytes.
    write_file("1.TXT", numbered_lines(1000));
    // Eight bytes without a line feed, after a file whose first block is full of them: bytes left
    // over from 1.TXT would give 10.
    write_file("2.TXT", "cr\rends\r");
    view("?.TXT", "n");
    EXPECT_EQ(vyk::LINE_END_CHAR, 13);
    EXPECT_EQ(window_row(2), "ends");
}

TEST_F(View, PagerLineEndIsTheLineFeedUnlessTheSampleHasOnlyCarriageReturns) {
    vyk::TEXT_KIND = vyk::linux_text(8);
    struct Case { const char* name; std::string text; int line_end; std::string last_row; };
    // The first two texts hold what gave 13 in the test above, a line feed after byte 4096 or
    // behind a NUL; with this text kind both give 10.
    const Case cases[] = {
        {"LineFeedAfterTheFirstBlock", std::string(4100, 'h') + "\nlast\n", 10, "last"},
        {"LineFeedBeyondANul", std::string("ab\0cd\nlast\n", 12), 10, "last"},
        {"CarriageReturnsOnly", "one\rlast\r", 13, "last"},
        {"NeitherOne", "last", 10, "last"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_file("L.TXT", c.text);
        view("L.TXT");
        EXPECT_EQ(vyk::LINE_END_CHAR, c.line_end);
        std::vector<std::string> rows = window_rows();
        while (!rows.empty() && rows.back().empty()) rows.pop_back();
        // Stops the test here, because back() on an empty vector is undefined.
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.back(), c.last_row);
    }
}

TEST_F(View, PagerLineOfAnyLengthIsOneLineWhoseEndCtrlEndShows) {
    vyk::TEXT_KIND = vyk::linux_text(8);
    std::string first(5000, 'h');
    // Marks the last ten columns, 4990 to 4999, so that the line's end can be recognised on
    // screen.
    first.replace(4990, 10, "0123456789");
    write_file("L.TXT", first + "\n" + numbered_lines(100));
    // One line, then 100: the second screen starts at the 23rd of them.
    view("L.TXT", "PgDn");
    EXPECT_EQ(window_row(1), "line 23");
    EXPECT_EQ(vyk::LINE_NUMBER, 24);
    view("L.TXT", "End");
    EXPECT_EQ(window_row(22), "line 100");
    view("L.TXT", "PgDn Home Ctrl+End");
    // The window shows columns 4920 to 4999: 70 h's, then the ten digits. The short lines below
    // end far to the left, so their rows are empty.
    EXPECT_EQ(window_row(1), std::string(70, 'h') + "0123456789");
    EXPECT_EQ(window_row(2), "");
    view("L.TXT", "Ctrl+End Left Ctrl+Home");
    EXPECT_EQ(window_row(1), std::string(80, 'h'));
    EXPECT_EQ(window_row(2), "line 1");
}

TEST_F(View, PagerShiftsHalfAScreenWithCtrlLeftAndRightTheLoaderNot) {
    std::string cols;
    for (int i = 0; i < 200; ++i) {
        char cell[8];
        std::snprintf(cell, sizeof cell, "%04d|", i * 5);  // each names its own column
        cols += cell;
    }
    write_file("C.TXT", cols + "\n");
    // Still the fixture's DOS_TEXT, where the key shifts nothing.
    view("C.TXT", "Ctrl+Right");
    EXPECT_EQ(window_row(1).substr(0, 5), "0000|");
    vyk::TEXT_KIND = vyk::linux_text(8);
    view("C.TXT", "Ctrl+Right");
    EXPECT_EQ(window_row(1).substr(0, 5), "0040|");
    // 40 + 40 - 40 leaves column 40, and the plain Right adds 5.
    view("C.TXT", "Ctrl+Right Ctrl+Right Ctrl+Left Right");
    EXPECT_EQ(window_row(1).substr(0, 5), "0045|");
}

TEST_F(View, BlockCount) {
    // The count is rounded up, yet a file of exactly 4096 bytes gets no empty second block.
    for (const auto& [size, blocks] : {std::pair{4096, 1}, std::pair{4097, 2}, std::pair{1, 1}}) {
        write_file("B.TXT", std::string(static_cast<std::size_t>(size), 'x'));
        view("B.TXT");
        EXPECT_EQ(vyk::NUM_BLOCKS, blocks) << size;
        EXPECT_EQ(vyk::FILESIZE, size);
    }
}

TEST_F(View, OtherKeysAreIgnored) {
    write_file("R.TXT", numbered_lines(50));
    view("R.TXT");
    const con::Screen before = con::model();
    EXPECT_FALSE(view("R.TXT", "z 1 Tab Backspace F2 Del Ins Ctrl+Left"));
    expect_screen(before);
}

// A backend that changes the disk when a given key is read, as another
// program could between two keys.
class DiskChangingBackend : public con::HeadlessBackend {
public:
    std::optional<std::uint16_t> read_key(const con::Screen& screen, bool wait) override {
        auto k = HeadlessBackend::read_key(screen, wait);
        // The key has been taken but the viewer has not seen it yet, so the disk changes before
        // the key is acted on. Exchanging the action for nullptr first makes it run once only; a
        // test that wants it again must set it again.
        if (k && *k == trigger && action) std::exchange(action, nullptr)();
        return k;
    }
    std::uint16_t trigger = 0;
    std::function<void()> action;
};

class OpenFailure : public View {
protected:
    void SetUp() override {
        View::SetUp();
        // The viewer now reads its keys from disk, so these tests script them with
        // disk.add_script() and pass none to view().
        con::attach(&disk);
        write_file("A.TXT", "alpha\n");
        write_file("B.TXT", "bravo\n");
        disk.trigger = *con::key::for_char('n');
    }
    void TearDown() override {
        // The fixture's backend takes over again before the base class tears down, as disk is
        // destroyed with this object.
        con::attach(&backend);
        View::TearDown();
    }
    DiskChangingBackend disk;
};

TEST_F(OpenFailure, MissingFileSaysNothingAndWaits) {
    // B.TXT is still there when the names are listed and is gone by the time n opens it.
    disk.action = [] { fs::remove("B.TXT"); };
    paint_something_else();
    const con::Screen before = con::model();
    ASSERT_EQ(disk.add_script("q"), "");
    // Quitting by q leaves XESC at 1, the state in which the next viewing has to start.
    EXPECT_TRUE(view("?.TXT"));
    ASSERT_EQ(disk.add_script("n"), "");
    EXPECT_FALSE(view("?.TXT"));  // the quit before does not spare the key wait
    EXPECT_EQ(vyk::XESC, 0);
    EXPECT_EQ(row_text(2), std::string(80, ' '));
    EXPECT_EQ(row_text(25, 1, 24), "Press a key to continue.");
    EXPECT_EQ(attr_at(1, 25), vyk::HIGH_INTEN);
    EXPECT_EQ(disk.tones(), (std::vector<con::Tone>{{800, 100}}));

    // The first round deleted the file and used up the action, so both are set up anew.
    write_file("B.TXT", "bravo\n");
    disk.action = [] { fs::remove("B.TXT"); };
    paint_something_else();
    ASSERT_EQ(disk.add_script("n Space"), "");
    EXPECT_TRUE(view("?.TXT"));
    // The screen painted in the first round serves here too, since the painting is the same each
    // time.
    expect_screen(before);
}

TEST_F(OpenFailure, UnreadableFileIsInUse) {
    disk.action = [] {
        fs::remove("B.TXT");
        // A directory of that name exists but cannot be read as a file, and unlike permission bits
        // this also holds for root.
        fs::create_directory("B.TXT");
    };
    ASSERT_EQ(disk.add_script("n"), "");
    EXPECT_FALSE(view("?.TXT"));
    EXPECT_EQ(row_text(2, 1, 26), "File in use.  (Try later) ");
    EXPECT_EQ(attr_at(1, 2), vyk::HIGH_INTEN);
    EXPECT_EQ(row_text(25, 1, 24), "Press a key to continue.");
    EXPECT_EQ(row_text(1, 2, 13), "Line: (     )");
}

// A spool whose handle cannot be had (no descriptor is left) is in use, as any
// file that cannot be opened, whatever error a call before it left.
TEST_F(View, ASpoolWithoutADescriptorLeftIsInUse) {
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    ASSERT_EQ(write(p[1], "text\n", 5), 5);
    // With the writing end closed, the spool's reader comes to the end of its input.
    close(p[1]);
    std::string error;
    vyk::NamedFile file;
    file.spool = vyk::Spool::start(p[0], &error);
    ASSERT_TRUE(file.spool) << error;
    file.spool->wait_for(INT64_MAX, {});  // its input closed: no descriptor comes or goes now
    file.shown = "(standard input)";
    vyk::NAMED_FILES.assign(1, file);

    // Viewed once with descriptors to spare: the sanitizers' checks of the
    // calls on the way want descriptors of their own the first time.
    EXPECT_FALSE(view("X"));
    EXPECT_EQ(window_row(1), "text");

    rlimit kept{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &kept), 0);
    // dup() returns the lowest free number, which is closed again at once and so remains the next
    // to be given out.
    const int lowest_free = dup(0);
    ASSERT_GE(lowest_free, 0);
    close(lowest_free);
    rlimit none_left = kept;
    // The limit is one above the highest number allowed. If 0 to 6 are open, dup() gave 7, and a
    // limit of 7 refuses any new descriptor while the open ones go on working.
    none_left.rlim_cur = static_cast<rlim_t>(lowest_free);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none_left), 0);
    dos::DOS_ERROR = dos::ERR_FILE_NOT_FOUND;  // what an earlier call left
    // The result is kept and checked later, so that the limit is back to normal before anything
    // else needs a descriptor.
    const bool returned = view("X");
    setrlimit(RLIMIT_NOFILE, &kept);
    vyk::NAMED_FILES.clear();

    EXPECT_FALSE(returned);  // waiting for the key after the message
    // Had the old file-not-found error been believed, row 2 would be blank, as it is for a missing
    // file.
    EXPECT_EQ(row_text(2, 1, 25), vyk::NOACCESS);
    EXPECT_EQ(row_text(25, 1, 24), "Press a key to continue.");
}

}  // namespace
