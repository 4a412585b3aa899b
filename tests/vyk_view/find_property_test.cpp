// The scan over large reads against the scan record by record: on seeded
// random files and texts, F, S and A end with the same screen and the same
// reader state either way, hit or miss. The files mix the three line-end
// styles with long lines, lines of exactly the record and screen widths, the
// bytes the record reads drop or widen, and the text planted at block edges,
// at the start and the end, in either case, cut by line ends and in part.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <sstream>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "viewer_fixture.h"
#include "vyk/scan/scan.h"
#include "vyk/scan/isa.h"

namespace {

constexpr vyk::ScanIsa ISAS[] = {vyk::ScanIsa::avx512, vyk::ScanIsa::avx2, vyk::ScanIsa::base};

struct Outcome {
    std::string screen;
    int cur_x, cur_y;
    std::int64_t block, line_number;
    int index, bytes, eof, start, lines_read, rcds_read, left, search_flag;
    std::string string_text;
    bool string_tail_clear;

    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << "block " << o.block << " index " << o.index << " bytes " << o.bytes << " eof " << o.eof
               << " start " << o.start << " line " << o.line_number << " lines_read " << o.lines_read
               << " rcds_read " << o.rcds_read << " left " << o.left << " cursor " << o.cur_x << "," << o.cur_y
               << " STRING [" << o.string_text << "]" << (o.string_tail_clear ? "" : " with old text behind");
}

Outcome outcome() {
    Outcome o{};
    o.screen = con::screen_record(con::model(), {}, {});
    o.cur_x = con::model().cur_x;
    o.cur_y = con::model().cur_y;
    o.block = vyk::FBUFBLOCK;
    o.index = vyk::FBUFNDX;
    o.bytes = vyk::FBUFBYTES;
    o.eof = vyk::EOF_FLAG;
    o.start = vyk::START_OF_FILE;
    o.line_number = vyk::LINE_NUMBER;
    o.lines_read = vyk::LINES_READ;
    o.rcds_read = vyk::RCDS_READ;
    o.left = vyk::LEFT_RELATIVE_POS;
    o.search_flag = vyk::SEARCH_FLAG;
    o.string_text = vyk::STRING.data();
    o.string_tail_clear = std::all_of(vyk::STRING.begin() + static_cast<std::ptrdiff_t>(o.string_text.size()),
                                      vyk::STRING.end(), [](char c) { return c == 0; });
    return o;
}

class Texts {
public:
    explicit Texts(unsigned seed) : rng_(seed) {}

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(int percent) { return pick(1, 100) <= percent; }

    // Letters the text is likely to hold, a space now and then, and a q
    // (which the files seldom hold) so that some searches miss.
    std::string needle() {
        static const char letters[] = "abcxyzABCXYZ q7";
        const int len = chance(10) ? pick(20, 49) : pick(1, 9);
        std::string n;
        for (int i = 0; i < len; ++i) n += letters[pick(0, static_cast<int>(sizeof letters) - 2)];
        if (n.front() == ' ') n.front() = 'b';
        return n;
    }

    // The text in another case here and there, as F would find it.
    std::string recased(const std::string& s) {
        std::string out = s;
        for (char& c : out)
            if (chance(50) && std::isalpha(static_cast<unsigned char>(c)))
                c = static_cast<char>(std::isupper(static_cast<unsigned char>(c)) ? std::tolower(c) : std::toupper(c));
        return out;
    }

    std::string file(const std::string& needle, const std::string& line_end) {
        static const char plain[] = "abcxyzABCXYZ  ";
        const std::string odd[] = {"\t", "\a", "\b", "\r", "\n", std::string(1, '\0'), "\x1a", "\xe9", "\r\r"};
        const int specials = pick(0, 3) * 3;  // percent of bytes
        // Some files hold no odd bytes but tabs and backspaces, which a record
        // read widens or drops without stopping the scan's walk.
        const bool only_widening = chance(30);
        const int target = pick(1, 12) * 4096 + pick(-60, 60);
        std::string text;
        while (static_cast<int>(text.size()) < target) {
            static const int widths[] = {0, 1, 79, 80, 81, 160, 249, 250, 998, 999, 1000, 1998, 2500};
            const int len = chance(25) ? widths[pick(0, 12)] : pick(0, 120);
            std::string line;
            // Backspaces that open a record, and a tab where the record
            // nears its cut at 999 characters or a screen row's end.
            if (chance(10)) line += std::string(static_cast<std::size_t>(pick(1, 3)), '\b');
            const int tab_at = chance(15) ? (chance(50) ? pick(990, 998) : pick(76, 84)) : -1;
            while (static_cast<int>(line.size()) < len) {
                if (static_cast<int>(line.size()) == tab_at) line += '\t';
                else if (chance(specials)) line += odd[static_cast<std::size_t>(only_widening ? pick(0, 1) * 2 : pick(0, 8))];
                else line += plain[pick(0, static_cast<int>(sizeof plain) - 2)];
            }
            text += line + line_end;
        }
        if (chance(30)) text.resize(text.size() - line_end.size());  // no line end at the very end
        plant(&text, needle, line_end);
        return text;
    }

private:
    // Puts the text, or a piece of it, or the text split by a line end, at
    // random places and at block edges, the start and the end.
    void plant(std::string* text, const std::string& needle, const std::string& line_end) {
        const int n = pick(0, 4);
        for (int i = 0; i < n; ++i) {
            std::string piece = recased(needle);
            const int how = pick(0, 6);
            const auto inside = [&] { return static_cast<std::size_t>(pick(1, static_cast<int>(piece.size()) - 1)); };
            const auto anywhere = [&] { return static_cast<std::size_t>(pick(0, static_cast<int>(piece.size()) - 1)); };
            // The byte a record read drops here: a CR in LF text, an LF in CR text.
            const std::string dropped = line_end == "\r" ? "\n" : "\r";
            if (piece.size() > 1) {
                if (how == 1) piece = piece.substr(0, inside());
                if (how == 2) piece.insert(inside(), line_end);
                if (how == 3) piece.insert(inside(), dropped);
            }
            if (how == 4) piece[anywhere()] = '\t';
            if (how == 5) {
                const std::size_t space = piece.find(' ');
                piece[space == std::string::npos ? anywhere() : space] = '\a';
            }
            const int size = static_cast<int>(text->size());
            const int room = size - static_cast<int>(piece.size());
            if (room < 0) continue;
            int at;
            switch (pick(0, 3)) {
                case 0: at = 0; break;
                case 1: at = room; break;
                case 2: at = std::clamp(pick(1, size / 4096 + 1) * 4096 - pick(0, static_cast<int>(piece.size())), 0, room); break;
                default: at = pick(0, room); break;
            }
            text->replace(static_cast<std::size_t>(at), piece.size(), piece);
        }
    }

    std::mt19937 rng_;
};

class FastScan : public vyktest::ViewerTest {
protected:
    // The helpers run here whatever the processors, so that each case
    // checks them (a default run leaves them off with fewer than three).
    void SetUp() override {
        ViewerTest::SetUp();
        vyk::SCAN_READ_AHEAD = true;
    }
    void TearDown() override {
        vyk::SCAN_READ_AHEAD.reset();
        vyk::SCAN_BUFF_USED = vyk::SCAN_BUFF_SIZE;
        vyk::SCAN_ISA_LIMIT = vyk::ScanIsa::avx512;
        vyk::SCAN_AHEAD_PATIENCE_US = 12;
        vyk::SCAN_KEY_LOOK_MS = 10;
        ViewerTest::TearDown();
    }

    // One viewing from program start on the keys, with a scan buffer of the
    // given length (0: record by record); the outcome once the keys ran out.
    Outcome run(const std::string& keys, std::size_t scan_bytes, const std::string& preset, int preset_icase) {
        con::model() = con::Screen{};
        vyk::WRAP_MODE = 0;
        vyk::SEARCH_ARG.fill(0);
        preset.copy(vyk::SEARCH_ARG.data(), preset.size());
        vyk::IGNORE_CASE = preset_icase;
        vyk::LINE_NUMBER = 1;
        vyk::LEFT_RELATIVE_POS = 0;
        vyk::LINES_READ = vyk::RCDS_READ = 0;
        vyk::SCAN_BUFF_USED = scan_bytes;
        view("P.TXT", keys);
        return outcome();
    }

    // The keys with a scan buffer and record by record: the same outcome;
    // the search's hit or miss counted.
    void compare(const std::string& keys, std::size_t scan_bytes, int icase, int* hits, int* misses) {
        const Outcome fast = run(keys, scan_bytes, "", icase);
        const Outcome slow = run(keys, 0, "", icase);
        ASSERT_EQ(fast, slow);
        ASSERT_EQ(fast.screen, slow.screen);
        ++*(slow.search_flag == 1 ? misses : hits);
    }
};

TEST_F(FastScan, EndsAsTheRecordByRecordScanDoes) {
    const char* const line_ends[] = {"\n", "\r\n", "\r"};
    const char* const moves[] = {"", "Down Down", "PgDn", "PgDn PgDn PgDn", "End", "W", "W PgDn PgDn",
                                 "Right Right", "End PgUp"};
    const std::size_t sizes[] = {vyk::SCAN_BUFF_MIN, vyk::SCAN_BUFF_MIN + 77, 2048, 4096, 5003, 16384,
                                 vyk::SCAN_BUFF_SIZE};
    int hits = 0, misses = 0;
    for (unsigned seed = 1; seed <= 1500; ++seed) {
        Texts t(seed);
        const std::string needle = t.needle();
        const std::string line_end = line_ends[t.pick(0, 2)];
        write_file("P.TXT", t.file(needle, line_end));
        const bool again = t.chance(20);  // an A with the text already set, no prompt
        const int icase = t.pick(0, 1);
        std::string keys = std::string(moves[t.pick(0, 8)]) + " ";
        if (again)
            keys += "A";
        else
            keys += std::string(icase ? "F" : "S") + " \"" + needle + "\" Enter";
        for (int more = t.pick(0, 2); more > 0; --more) keys += " A";
        const std::size_t scan_bytes = sizes[t.pick(0, 6)];
        // The files in turn through the matcher and the walk on each
        // instruction set they are built for, the processor having it.
        vyk::SCAN_ISA_LIMIT = ISAS[seed % 3];
        // The pager's text beside the loader's: NUL a character, other tab stops.
        const int tabs = seed % 4 == 1 ? 8 : seed % 4 == 3 ? t.pick(1, 13) : 0;
        vyk::TEXT_KIND = tabs ? vyk::linux_text(tabs) : vyk::DOS_TEXT;
        SCOPED_TRACE(testing::Message() << "seed " << seed << " keys " << keys << " scan buffer " << scan_bytes
                                        << " vectors " << seed % 3 << " tabs " << tabs);

        const std::string preset = again ? needle : "";
        const Outcome fast = run(keys, scan_bytes, preset, icase);
        const Outcome slow = run(keys, 0, preset, icase);
        if (fast.screen != slow.screen) {
            std::istringstream a(fast.screen), b(slow.screen);
            std::string la, lb;
            for (int row = 1; std::getline(a, la) && std::getline(b, lb); ++row)
                ASSERT_EQ(la, lb) << "record line " << row;
        }
        ASSERT_EQ(fast, slow);
        (slow.search_flag == 1 ? misses : hits) += 1;
    }
    // Both outcomes turn up often enough to be compared.
    EXPECT_GT(hits, 40);
    EXPECT_GT(misses, 40);
}

TEST_F(FastScan, TabsAndBackspacesNearTheCutCountAsTheRecordReadsCount) {
    // A tab just before, at or after the 999th character of a long line, or
    // after backspaces that open it; the text found in the next record, or
    // a text found nowhere so that the counts of the whole file are compared.
    for (int tab_at = 985; tab_at <= 1002; ++tab_at) {
        vyk::SCAN_ISA_LIMIT = ISAS[tab_at % 3];
        for (const char* lead : {"", "\b", "\b\b"}) {
            for (const char* keys : {"F \"bbZq\" Enter", "W F \"bbZq\" Enter", "F \"QQ\" Enter", "W F \"QQ\" Enter"}) {
                SCOPED_TRACE(testing::Message() << "tab at " << tab_at << " lead " << std::strlen(lead) << " " << keys
                                                << " vectors " << tab_at % 3);
                std::string line = lead + std::string(static_cast<std::size_t>(tab_at), 'a') + "\t";
                line += std::string(static_cast<std::size_t>(tab_at % 7), 'b') + "bbZq" + std::string(1100, 'c');
                write_file("P.TXT", vyktest::numbered_lines(30) + line + "\n" + line + "\t\n" + vyktest::numbered_lines(30));
                const Outcome fast = run(keys, vyk::SCAN_BUFF_MIN, "", 0);
                const Outcome slow = run(keys, 0, "", 0);
                ASSERT_EQ(fast, slow);
                ASSERT_EQ(fast.screen, slow.screen);
            }
        }
    }
}

TEST_F(FastScan, ALineOfTabsAmongShortLinesIsCutAsTheRecordReadsCutIt) {
    // 250 tabs and more store 1,000 characters and more: the record is cut
    // though its bytes span under four 64-byte chunks. Short lines before it
    // of every length put it at every place in the scan's blocks.
    for (int tabs = 249; tabs <= 254; ++tabs) {
        for (int shift = 0; shift < 256; shift += 5) {
            vyk::SCAN_ISA_LIMIT = ISAS[shift % 3];
            SCOPED_TRACE(testing::Message() << tabs << " tabs, shifted by " << shift << " vectors " << shift % 3);
            std::string text;
            for (int n = shift; n > 0; n -= 40) text += std::string(static_cast<std::size_t>(std::min(n, 39)), 'x') + "\n";
            text += std::string(static_cast<std::size_t>(tabs), '\t') + "\n" + vyktest::numbered_lines(40);
            write_file("P.TXT", text);
            const Outcome fast = run("F \"QQ\" Enter", vyk::SCAN_BUFF_MIN, "", 0);
            const Outcome slow = run("F \"QQ\" Enter", 0, "", 0);
            ASSERT_EQ(fast, slow);
        }
    }
}

TEST_F(FastScan, ATextWithSpacesIsFoundInTabIndentedTextAsTheRecordReadsFindIt) {
    // Lines that open with tabs and hold tabs within, and a text with spaces
    // planted with its spaces as they stand, or a space turned into a tab
    // whose expansion may or may not make it, or its pieces alone.
    int hits = 0, misses = 0;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        Texts t(seed);
        std::string needle = t.needle();
        if (needle.find(' ') == std::string::npos) needle.insert(static_cast<std::size_t>(t.pick(1, static_cast<int>(needle.size()))), " ");
        const std::string line_end = t.chance(30) ? "\r\n" : "\n";
        std::string text;
        while (text.size() < 9000) {
            std::string line(static_cast<std::size_t>(t.pick(0, 3)), '\t');
            for (int n = t.pick(0, 70); n > 0; --n) line += t.chance(8) ? '\t' : "abcxyz AB"[t.pick(0, 8)];
            const int plant = t.pick(0, 9);
            if (plant <= 2) {
                std::string piece = t.recased(needle);
                if (plant >= 1) {
                    const std::size_t space = piece.find(' ');
                    piece.replace(space, plant == 1 ? 1 : piece.find_first_not_of(' ', space) - space, "\t");
                }
                line.insert(static_cast<std::size_t>(t.pick(0, static_cast<int>(line.size()))), piece);
            } else if (plant == 3) {
                line += needle.substr(0, needle.find(' '));
            }
            text += line + line_end;
        }
        write_file("P.TXT", text);
        const int icase = t.pick(0, 1);
        const std::string keys = std::string(t.chance(30) ? "PgDn " : "") + (icase ? "F" : "S") + " \"" + needle + "\" Enter A";
        vyk::SCAN_ISA_LIMIT = ISAS[seed % 3];
        SCOPED_TRACE(testing::Message() << "seed " << seed << " keys " << keys << " vectors " << seed % 3);
        ASSERT_NO_FATAL_FAILURE(compare(keys, seed % 2 ? vyk::SCAN_BUFF_MIN : vyk::SCAN_BUFF_SIZE, icase, &hits, &misses));
    }
    EXPECT_GT(hits, 15);
    EXPECT_GT(misses, 15);
}

// Text the helper thread passes chunk by chunk: short lines, with now and
// then a long one, tabs, a CR LF, a NUL or a stray CR, and the text planted
// anywhere, at the helper's chunk edges too.
std::string helper_text(Texts& t, const std::string& needle, int size) {
    std::string text;
    while (static_cast<int>(text.size()) < size) {
        std::string line;
        const int len = t.chance(2) ? t.pick(200, 1500) : t.pick(0, 90);
        for (int n = 0; n < len; ++n) line += t.chance(3) ? '\t' : "abcxyz ABCXYZ"[t.pick(0, 12)];
        if (t.chance(1)) line.insert(0, 1, t.chance(50) ? '\0' : '\r');
        text += line + (t.chance(5) ? "\r\n" : "\n");
    }
    for (int n = t.pick(0, 2); n > 0; --n) {
        const std::string piece = t.recased(needle);
        const int edge = t.pick(1, size / 256) * 256 - t.pick(0, static_cast<int>(piece.size()));
        const int at = t.chance(50) ? edge : t.pick(0, size - 1);
        text.replace(static_cast<std::size_t>(std::clamp(at, 0, static_cast<int>(text.size() - piece.size()))),
                     piece.size(), piece);
    }
    return text;
}

TEST_F(FastScan, ChunksTheHelperPassesCountAsTheRecordReadsCount) {
    // The scan waits for each word of the helper, so that it passes every
    // chunk it can; a file long enough for many chunks of scan buffers of a
    // few sizes, the search started at the top or further on.
    vyk::SCAN_AHEAD_PATIENCE_US = 1000 * 1000;
    const std::size_t sizes[] = {5003, 6144, 9000, 16384};
    const std::int64_t passed_before = vyk::SCAN_CHUNKS_PASSED;
    int hits = 0, misses = 0;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        Texts t(seed);
        std::string needle = t.needle();
        if (t.chance(30) && needle.find(' ') == std::string::npos) needle.insert(1, " ");
        write_file("P.TXT", helper_text(t, needle, t.pick(20, 160) * 1024));
        const int icase = t.pick(0, 1);
        const std::string keys = std::string(t.chance(30) ? "PgDn PgDn " : "") + (icase ? "F" : "S") + " \"" +
                                 needle + "\" Enter" + (t.chance(50) ? " A" : "");
        const std::size_t scan_bytes = sizes[t.pick(0, 3)];
        vyk::SCAN_ISA_LIMIT = ISAS[seed % 3];
        // The pager's text beside the loader's: NUL a character, other tab stops.
        const int tabs = seed % 4 == 1 ? 8 : seed % 4 == 3 ? t.pick(1, 13) : 0;
        vyk::TEXT_KIND = tabs ? vyk::linux_text(tabs) : vyk::DOS_TEXT;
        SCOPED_TRACE(testing::Message() << "seed " << seed << " keys " << keys << " scan buffer " << scan_bytes
                                        << " vectors " << seed % 3 << " tabs " << tabs);
        ASSERT_NO_FATAL_FAILURE(compare(keys, scan_bytes, icase, &hits, &misses));
    }
    EXPECT_GT(hits, 30);
    EXPECT_GT(misses, 30);
    EXPECT_GT(vyk::SCAN_CHUNKS_PASSED - passed_before, 1000);
}

// A backend that makes the file shorter or longer at a look at the keys
// during the scan.
class ResizingBackend : public con::HeadlessBackend {
public:
    ResizingBackend(std::string path, std::int64_t size, int at_look) : path_(std::move(path)), size_(size), at_(at_look) {}
    std::optional<std::uint16_t> peek_key(const con::Screen& screen) override {
        if (vyk::SEARCH_FLAG == 1 && ++looks_ == at_) {
            EXPECT_EQ(truncate(path_.c_str(), size_), 0);
        }
        return HeadlessBackend::peek_key(screen);
    }

private:
    std::string path_;
    std::int64_t size_;
    int at_, looks_ = 0;
};

TEST_F(FastScan, AFileThatShrinksOrGrowsWhileTheHelperReadsEndsTheSearch) {
    // The text stands near the end: cut away, it is not found; the file
    // grown (a sparse tail of NULs) beyond it changes nothing. With the
    // helper and without, with its words waited for or not.
    const std::string text = vyktest::numbered_lines(20000) + "QQZX here\n" + vyktest::numbered_lines(50);
    const auto size = static_cast<std::int64_t>(text.size());
    struct Case {
        std::int64_t new_size;
        bool found;
    };
    for (const Case c : {Case{size / 2, false}, Case{size / 2 + 1001, false}, Case{64, false}, Case{size * 3, true}}) {
        for (const bool ahead : {true, false}) {
            for (const int look : {1, 2, 5, 20}) {
                SCOPED_TRACE(testing::Message() << "to " << c.new_size << " at look " << look << " helper " << ahead);
                write_file("R.TXT", text);
                ResizingBackend resizing((std::filesystem::current_path() / "R.TXT").string(), c.new_size, look);
                con::attach(&resizing);
                ASSERT_EQ(resizing.add_script("F \"qqzx\" Enter"), "");
                vyk::SCAN_READ_AHEAD = ahead;
                vyk::SCAN_AHEAD_PATIENCE_US = look % 2 ? 1000 * 1000 : 0;
                vyk::SCAN_BUFF_USED = 6144;
                vyk::SCAN_KEY_LOOK_MS = 0;
                view("R.TXT");
                vyk::SCAN_READ_AHEAD = true;
                EXPECT_EQ(row_text(25, 1, 25) == "Not found.  <Press a key>", !c.found) << row_text(25);
                con::attach(&backend);
            }
        }
    }
}

}  // namespace
