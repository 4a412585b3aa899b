// The built programs run headless: keys from a script file, the final screen
// record read back.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../vyk_reader/compressed_fixture.h"
#include "support/floppy_image.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string record;
    std::string out;
    std::string err;

    // Screen row y (1-based) of the record, as UTF-8 text.
    std::string row(int y) const {
        std::istringstream in(record.substr(record.find("# screen\n") + 9));
        std::string line;
        for (int i = 0; i < y; ++i) std::getline(in, line);
        return line;
    }
    // Attribute byte of the cell at column x, row y.
    unsigned attr(int x, int y) const {
        std::istringstream in(record.substr(record.find("# attributes\n") + 13));
        std::string line;
        for (int i = 0; i < y; ++i) std::getline(in, line);
        return static_cast<unsigned>(std::stoul(line.substr(static_cast<std::size_t>(x - 1) * 2, 2), nullptr, 16));
    }
    // The screen's columns and rows, as the record's first line tells them.
    std::pair<int, int> size() const {
        int cols = 0, rows = 0;
        if (std::sscanf(record.c_str(), "# size %d %d\n", &cols, &rows) != 2) return {0, 0};
        return {cols, rows};
    }
    std::string section(const std::string& name) const {
        const auto from = record.find("# " + name + "\n");
        if (from == std::string::npos) return "";
        const auto start = from + name.size() + 3;
        return record.substr(start, record.find("# ", start) - start);
    }
};

// A file that does not exist reads as an empty string, which is how run() reports a program that
// wrote no record.
std::string read_all(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// One command line and its expected results; out_starts and err_starts are prefixes, so a usage
// text needs only its first line here.
struct CommandLineCase {
    std::vector<std::string> args;
    int status;
    std::string out_starts, err_starts;  // "" for an empty stream
    bool runs = false;                   // the console started
};

class BlackBox : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vyk_blackbox_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        fs::create_directory(dir / "disk");
    }
    void TearDown() override { fs::remove_all(dir); }

    void write(const std::string& name, const std::string& content) const {
        std::ofstream(dir / "disk" / name, std::ios::binary) << content;
    }
    static std::string lines(int n) {
        std::string s;
        for (int i = 1; i <= n; ++i) s += "line " + std::to_string(i) + "\n";
        return s;
    }

    // Runs program with args in the disk directory on the key script; from_top
    // runs it in the directory above, naming the key script and the record
    // relative to it.
    Outcome run(const char* program, const std::vector<std::string>& args, const std::string& keys,
                bool from_top = false, const std::vector<std::pair<const char*, std::string>>& env = {}) const {
        const fs::path keys_file = dir / "keys", screen_file = dir / "screen", out_file = dir / "stdout",
                       err_file = dir / "stderr";
        std::ofstream(keys_file) << keys;
        fs::remove(screen_file);
        const pid_t pid = fork();
        if (pid == 0) {
            std::vector<char*> argv{const_cast<char*>(program)};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            setenv("QX_KEYS", from_top ? "keys" : keys_file.c_str(), 1);
            setenv("QX_SCREEN_OUT", from_top ? "screen" : screen_file.c_str(), 1);
            unsetenv("COMSPEC");
            for (const auto& [name, value] : env) setenv(name, value.c_str(), 1);
            if (chdir((from_top ? dir : dir / "disk").c_str()) != 0) _exit(126);
            if (!freopen(out_file.c_str(), "w", stdout) || !freopen(err_file.c_str(), "w", stderr) ||
                (input.empty() ? close(STDIN_FILENO) != 0 : !freopen(input.c_str(), "r", stdin)))
                _exit(126);
            execv(program, argv.data());
            _exit(127);
        }
        int wstatus = 0;
        waitpid(pid, &wstatus, 0);
        Outcome r;
        r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
        r.record = read_all(screen_file);
        r.out = read_all(out_file);
        r.err = read_all(err_file);
        return r;
    }

    // What the program does with each command line, keys given.
    template <std::size_t N>
    void expect_command_lines(const char* program, const CommandLineCase (&cases)[N], const std::string& keys) {
        for (const CommandLineCase& c : cases) {
            const std::string shown = ::testing::PrintToString(c.args);
            const Outcome r = run(program, c.args, keys);
            EXPECT_EQ(r.status, c.status) << shown;
            // An empty prefix matches any text, so the comparison of empty() that follows is what
            // catches unwanted output.
            EXPECT_EQ(r.out.substr(0, c.out_starts.size()), c.out_starts) << shown;
            EXPECT_EQ(r.out.empty(), c.out_starts.empty()) << shown;
            EXPECT_EQ(r.err.substr(0, c.err_starts.size()), c.err_starts) << shown;
            EXPECT_EQ(r.err.empty(), c.err_starts.empty()) << shown;
            EXPECT_EQ(r.record.empty(), !c.runs) << shown;
        }
    }

    fs::path dir;
    std::string input = "/dev/null";  // the programs' standard input; empty: closed
};

TEST_F(BlackBox, VykPagesAndQuitsWithStatusZero) {
    write("NOTES.TXT", lines(100));
    const Outcome paging = run(VYK_PROGRAM, {"NOTES.TXT"}, "PgDn Down");
    EXPECT_EQ(paging.status, 3);  // still viewing when the keys ran out
    EXPECT_EQ(paging.row(1).substr(0, 14), " Line: (   25)");
    EXPECT_EQ(paging.row(2).substr(0, 8), "line 25 ");
    EXPECT_EQ(paging.row(24).substr(0, 8), "line 47 ");

    const Outcome quit = run(VYK_PROGRAM, {"NOTES.TXT"}, "PgDn End q");
    EXPECT_EQ(quit.status, 0);
    EXPECT_EQ(quit.err, "");
    // The screen as it was before the viewer: blank, the cursor home.
    EXPECT_EQ(quit.size(), std::make_pair(80, 25));
    for (int y = 1; y <= 25; ++y) EXPECT_EQ(quit.row(y), std::string(80, ' ')) << y;
    EXPECT_EQ(quit.section("cursor"), "1 1 0607\n");
}

TEST_F(BlackBox, VykHasTheSizeItIsGivenAndTheLoaderKeeps80x25) {
    write("NOTES.TXT", lines(100));
    write("README.DOC", lines(100));
    const std::vector<std::pair<const char*, std::string>> size{{"QX_SCREEN_SIZE", "120x40"}};
    const Outcome paged = run(VYK_PROGRAM, {"NOTES.TXT"}, "PgDn", false, size);
    EXPECT_EQ(paged.size(), std::make_pair(120, 40));
    EXPECT_EQ(paged.row(2).substr(0, 8), "line 39 ");
    EXPECT_EQ(paged.row(40), std::string(120, ' '));
    EXPECT_EQ(paged.section("cursor"), "120 40 0607\n");
    const Outcome resized = run(VYK_PROGRAM, {"NOTES.TXT"}, "PgDn Resize=60x20", false, size);
    EXPECT_EQ(resized.size(), std::make_pair(60, 20));
    EXPECT_EQ(resized.row(2), "line 39" + std::string(53, ' '));
    EXPECT_EQ(resized.row(19).substr(0, 8), "line 56 ");
    const Outcome loader = run(MENU_PROGRAM, {}, "Down Enter Resize=120x40 PgDn", false, size);
    EXPECT_EQ(loader.size(), std::make_pair(80, 25));
    EXPECT_EQ(loader.row(2).substr(0, 8), "line 24 ");
}

// A find text longer than a short status row holds: the field shows the part
// around the cursor after the prompt, the rows above it stay as they were,
// and the search is for the whole text.
TEST_F(BlackBox, VykFindFieldScrollsWithinAShortRow) {
    const std::string text = "the quick brown fox jumps over the lazy dog again";  // 49, the field's most
    ASSERT_EQ(text.size(), 49u);
    // Decoys hold the text's start and its end alone: a search for a part of
    // the text finds one of them before the hit.
    std::string file = lines(20) + "DECOY " + text.substr(0, 40) + "\n" + lines(10) + "DECOY " + text.substr(36) +
                       "\n" + lines(30) + "HIT " + text + "\n" + lines(30);
    write("NOTES.TXT", file);
    struct Case {
        const char* size;
        std::string keys;
        std::string status_row;  // the field as the keys leave it
        bool finds = true;       // Enter then finds the whole text
    };
    const std::string typed = "\"" + text + "\"";
    std::string back_to_35;
    for (int i = 0; i < 14; ++i) back_to_35 += " Left";
    const Case cases[] = {
        {"20x6", "F " + typed, "Find: " + text.substr(36) + " "},
        {"20x6", "F " + typed + " Home", "Find: " + text.substr(0, 13) + " "},
        {"20x6", "F " + typed + " Home Right End" + back_to_35, "Find: " + text.substr(35, 13) + " "},
        {"20x6", "S " + typed, "Find(case-sen): " + text.substr(46) + " "},
        {"40x12", "F " + typed, "Find: " + text.substr(16) + " "},
        {"40x12", "F " + typed + " Home Ins \"<>\"", "Find: <>" + text.substr(0, 31) + " ", false},
        {"60x20", "F " + typed, "Find: " + text + std::string(5, ' ')},
        {"60x20", "S " + typed, "Find(case-sen): " + text.substr(6) + " "},
        {"60x20", "F " + typed + " Resize=20x6", "Find: " + text.substr(36) + " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.size) + " " + c.keys);
        const std::vector<std::pair<const char*, std::string>> env{{"QX_SCREEN_SIZE", c.size}};
        const bool resized = c.keys.find("Resize") != std::string::npos;
        const Outcome before = run(VYK_PROGRAM, {"NOTES.TXT"}, resized ? "Resize=20x6" : "", false, env);
        const Outcome prompt = run(VYK_PROGRAM, {"NOTES.TXT"}, c.keys, false, env);
        const auto [cols, rows] = prompt.size();
        ASSERT_EQ(before.size(), prompt.size());
        for (int y = 1; y < rows; ++y) EXPECT_EQ(prompt.row(y), before.row(y)) << "row " << y;
        EXPECT_EQ(prompt.row(rows), c.status_row);
        if (!c.finds) continue;

        const Outcome found = run(VYK_PROGRAM, {"NOTES.TXT"}, c.keys + " Enter", false, env);
        ASSERT_EQ(found.size(), prompt.size());
        std::string window;
        for (int y = 2; y < rows; ++y) window += found.row(y).substr(0, 6) + "|";
        EXPECT_NE(window.find("HIT th"), std::string::npos) << window;
        EXPECT_EQ(window.find("DECOY"), std::string::npos) << window;
        EXPECT_EQ(found.row(rows), std::string(static_cast<std::size_t>(cols), ' '));
    }
}

TEST_F(BlackBox, VykWildcardsAndPathsFromTheRoot) {
    write("A.TXT", "alpha\n");
    write("B.TXT", "bravo\n");
    EXPECT_EQ(run(VYK_PROGRAM, {"*.txt"}, "").row(2).substr(0, 6), "alpha ");
    EXPECT_EQ(run(VYK_PROGRAM, {"*.txt"}, "\":n\"").row(2).substr(0, 6), "bravo ");
    const std::string absolute = (dir / "disk" / "B.TXT").string();
    const Outcome r = run(VYK_PROGRAM, {absolute}, "");
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.row(2).substr(0, 6), "bravo ");
}

// A compressed file found through a DOS name is decoded as one named exactly.
TEST_F(BlackBox, VykDecodesACompressedFileADosNameFinds) {
    const std::string packed = qxtest::compressed("gzip -c", "alpha\n");
    if (packed.empty()) GTEST_SKIP() << "no gzip";
    fs::create_directory(dir / "disk" / "SUB");
    write("SUB/A.GZ", packed);
    for (const char* name : {"sub\\a.gz", "SUB\\*.GZ", "sub/*.gz"})
        EXPECT_EQ(run(VYK_PROGRAM, {name}, "").row(2).substr(0, 6), "alpha ") << name;
}

// The command line as grep's and less's users expect it: the answer on the
// stream it belongs to, status 1 for no match and 2 for a command line that
// cannot be used, and the console started only to view a file.
TEST_F(BlackBox, VykCommandLine) {
    // With a file really called -x, the table can tell the option, refused with status 2, from the
    // name after --, which is viewed.
    write("-x", "dash\n");
    write("A.TXT", "alpha\n");
    const std::string usage = "Usage: vyk [OPTION]... [--] [NAME]...\n";
    const std::string version = "vyk (Quarrix Loader) " QX_VERSION "\n";
    // An option counts even after a name. An empty NAME stops everything although A.TXT stands
    // beside it, but an unmatched B.TXT only adds its message and makes the status 1, while A.TXT
    // is still viewed.
    const CommandLineCase cases[] = {
        {{"--help"}, 0, usage, ""},
        {{"-h"}, 0, usage, ""},
        {{"A.TXT", "--help"}, 0, usage, ""},
        {{"--version"}, 0, version, ""},
        {{"-V"}, 0, version, ""},
        {{"--", "-x"}, 0, "", "", true},
        {{"--", "--help"}, 1, "", "vyk: no file matches --help\n"},
        {{"-X", "A.TXT"}, 0, "", "", true},
        {{"A.TXT", "--keep-screen"}, 0, "", "", true},
        {{"-Xh"}, 0, usage, ""},
        {{"--keep-screen=yes", "A.TXT"}, 2, "", "vyk: invalid option --keep-screen=yes\n" + usage},
        {{"-x"}, 2, "", "vyk: invalid option -x\n" + usage},
        {{"--wrap"}, 2, "", "vyk: invalid option --wrap\n" + usage},
        {{"--help=all"}, 2, "", "vyk: invalid option --help=all\n" + usage},
        {{}, 0, "", "", true},  // standard input, not a terminal, is viewed
        {{""}, 2, "", "vyk: NAME is empty\n" + usage},
        {{"A.TXT", "B.TXT"}, 1, "", "vyk: no file matches B.TXT\n", true},
        {{"A.TXT", ""}, 2, "", "vyk: NAME is empty\n" + usage},
        {{"."}, 1, "", "vyk: . is a directory\n"},
        {{"/dev/null"}, 0, "", "", true},
        {{"-", "A.TXT"}, 0, "", "", true},
        {{"NOPE*.TXT"}, 1, "", "vyk: no file matches NOPE*.TXT\n"},
        {{"/no/such/dir/x"}, 1, "", "vyk: no file matches /no/such/dir/x\n"},
    };
    expect_command_lines(VYK_PROGRAM, cases, "q");
    // Status 0 in the table does not show which file was opened, so the text is checked here.
    EXPECT_EQ(run(VYK_PROGRAM, {"--", "-x"}, "").row(2).substr(0, 5), "dash ");
}

// VYK's words go before the command line's, as less takes LESS's; LESS
// itself is not read.
TEST_F(BlackBox, VykReadsItsOwnVariableBeforeTheCommandLine) {
    write("A.TXT", "alpha\n");
    const std::string usage = "Usage: vyk [OPTION]... [--] [NAME]...\n";
    const struct {
        std::vector<std::string> args;
        std::vector<std::pair<const char*, std::string>> env;
        int status;
        std::string err;
    } cases[] = {
        {{"A.TXT"}, {{"VYK", "-z"}}, 2, "vyk: in VYK: invalid option -z\n" + usage},
        {{"A.TXT"}, {{"VYK", "-F 'A.TXT"}}, 2, "vyk: in VYK: a ' is not closed\n" + usage},
        {{"A.TXT"}, {{"VYK", "-FRX +F"}, {"LESS", "-z"}}, 0, ""},
        {{"A.TXT", "+12", "-i"}, {}, 0, ""},
        {{"--", "+12"}, {}, 1, "vyk: no file matches +12\n"},
        {{"+12x"}, {}, 2, "vyk: invalid command +12x (+NUMBER, +/TEXT, +F, +G or +g)\n" + usage},
    };
    for (const auto& c : cases) {
        // With +F the first key ends following; the second quits.
        const Outcome r = run(VYK_PROGRAM, c.args, "q q", false, c.env);
        EXPECT_EQ(r.status, c.status) << c.err;
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
        EXPECT_EQ(r.err.empty(), c.err.empty()) << r.err;
    }
}

// A name that names a file is that file, whatever DOS would make of it; only
// the others are DOS names, and every file named is paged in turn.
TEST_F(BlackBox, VykNamedFilesAsTheyStand) {
    write(".hidden", "dot\n");
    write("a\\b.doc", "backslash\n");
    write("B.TXT", "bravo\n");
    write("C.TXT", "charlie\n");
    const std::string long_dir = (dir / "disk" / std::string(120, 'd')).string();
    fs::create_directory(long_dir);
    std::ofstream(long_dir + "/last.txt") << "far\n";
    const struct {
        std::vector<std::string> args;
        std::string keys, text, title;
    } cases[] = {
        {{".hidden"}, "", "dot ", ".hidden"},
        {{"a\\b.doc"}, "", "backslash ", "a\\b.doc"},
        {{long_dir + "/last.txt"}, "", "far ", "..." + std::string(36, 'd') + "/last.txt"},
        {{".hidden", "*.txt", long_dir + "/last.txt"}, "\":n\"", "bravo ", "B.TXT"},
        {{".hidden", "*.txt", long_dir + "/last.txt"}, "\":n:n:n\"", "far ", "last.txt"},
        {{".hidden", "*.txt", long_dir + "/last.txt"}, "\":n:n:n:n\" p", "charlie ", "C.TXT"},
    };
    for (const auto& c : cases) {
        const Outcome r = run(VYK_PROGRAM, c.args, c.keys);
        EXPECT_EQ(r.status, 3) << c.text;
        EXPECT_EQ(r.row(2).substr(0, c.text.size()), c.text);
        EXPECT_NE(r.row(1).find(c.title), std::string::npos) << r.row(1);
        EXPECT_EQ(r.row(1).find("Quarrix"), std::string::npos) << r.row(1);
    }
}

// Standard input is spooled and paged as a file is: End finds its end, and
// :n reaches it among the files named.
TEST_F(BlackBox, VykPagesStandardInput) {
    write("A.TXT", "alpha\n");
    input = (dir / "input").string();
    std::ofstream(input) << lines(20000);
    const struct {
        std::vector<std::string> args;
        std::string keys, row2, row23, title;
    } cases[] = {
        {{}, "End", "line 19979 ", "line 20000 ", "(standard input)"},
        {{"-"}, "PgDn", "line 24 ", "line 45 ", "(standard input)"},
        {{"A.TXT", "-"}, "\":n\" End", "line 19979 ", "line 20000 ", "(standard input)"},
        {{"-", "A.TXT"}, "\":n\"", "alpha ", "", "A.TXT"},
        {{"-", "-"}, "\":n\" End", "line 19979 ", "line 20000 ", "(standard input)"},
    };
    for (const auto& c : cases) {
        const Outcome r = run(VYK_PROGRAM, c.args, c.keys);
        EXPECT_EQ(r.status, 3) << c.keys;
        EXPECT_EQ(r.row(2).substr(0, c.row2.size()), c.row2) << c.keys;
        EXPECT_EQ(r.row(23).substr(0, c.row23.size()), c.row23) << c.keys;
        EXPECT_NE(r.row(1).find(c.title), std::string::npos) << r.row(1);
    }
}

// less's keys in the pager, each from a known place in 100 numbered lines at
// 80x25 (23 rows of text): the top line and the number field after them.
TEST_F(BlackBox, VykTakesLessKeysWithCounts) {
    write("N.TXT", lines(100));
    const struct {
        std::string keys, top, number;
    } cases[] = {
        {"\"95g\"", "line 95 ", "   95"},      // a line near the end at the top, as less puts it
        {"\"95G\"", "line 95 ", "   95"},
        {"\"0G\"", "line 78 ", "   78"},       // the last line on the last row
        {"\"G\"", "line 78 ", "   78"},
        {"\">\"", "line 78 ", "   78"},
        {"\"Gg\"", "line 1 ", "    1"},
        {"\"G<\"", "line 1 ", "    1"},
        {"\"1000g\"", "line 1 ", "    1"},      // no such line: nothing moves
        {"\"50%\"", "line 51 ", "   51"},      // the line that holds byte 50% of 792
        {"\"100%\"", "line 100 ", "  100"},
        {"\"0%\"", "line 1 ", "    1"},
        {"\"j\"", "line 2 ", "    2"},
        {"\"ee5j\"", "line 8 ", "    8"},
        {"\"50gk\"", "line 49 ", "   49"},
        {"\"50g3y\"", "line 47 ", "   47"},
        {"\"k\"", "line 1 ", "    1"},          // nothing above the start
        {"\"70g50j\"", "line 78 ", "   78"},    // stops with the last line on the last row
        {"\"Gj\"", "line 78 ", "   78"},
        {"\"d\"", "line 14 ", "   14"},        // half of 25 rows, as less reckons it
        {"\"ddu\"", "line 14 ", "   14"},
        {"\"3dd\"", "line 7 ", "    7"},       // a count is the new half
        {"\"90gb\"", "line 67 ", "   67"},     // a window of 23 back
        {"\"90g2b\"", "line 88 ", "   88"},
        {"\"z\"", "line 24 ", "   24"},
        {"\"12\" Backspace \"g\"", "line 1 ", "    1"},  // a count edited: 1g
        {"\"12\" Esc \"j\"", "line 2 ", "    2"},        // dropped: j alone
        {"\"5\" PgDn", "line 24 ", "   24"},               // the viewer's keys ignore counts
        {"\"5q\"", "", ""},                                  // and quit after one
    };
    for (const auto& c : cases) {
        const Outcome r = run(VYK_PROGRAM, {"N.TXT"}, c.keys);
        if (c.top.empty()) {
            EXPECT_EQ(r.status, 0) << c.keys;
            continue;
        }
        EXPECT_EQ(r.status, 3) << c.keys;
        EXPECT_EQ(r.row(2).substr(0, c.top.size()), c.top) << c.keys;
        EXPECT_EQ(r.row(1).substr(8, 5), c.number) << c.keys;
    }
    EXPECT_EQ(run(VYK_PROGRAM, {"N.TXT"}, "\"1000g\"").row(25).substr(0, 26), "The file has no line 1000.");
}

// / and backslash search forwards and backwards, n and N again either way,
// across lines that hold "7" at 7, 17, 27 ... and 70 to 79; the found line
// at the top. Case as -i, -I and --match-case say.
TEST_F(BlackBox, VykSearchesBothWaysAsLessDoes) {
    write("N.TXT", lines(100));
    write("CASE.TXT", "lower word\nUpper Word\nlower again\n");
    const struct {
        std::vector<std::string> args;
        std::string keys, top, status;
    } cases[] = {
        {{"N.TXT"}, "/ \"7\" Enter", "line 7 ", ""},
        {{"N.TXT"}, "/ \"7\" Enter n", "line 17 ", ""},
        {{"N.TXT"}, "/ \"7\" Enter \"3n\"", "line 37 ", ""},
        {{"N.TXT"}, "/ \"7\" Enter \"3nN\"", "line 27 ", ""},
        {{"N.TXT"}, "\"2/7\" Enter", "line 17 ", ""},
        {{"N.TXT"}, "\"/line 1\" Enter", "line 1 ", ""},       // the top line itself
        {{"N.TXT"}, "\"/line 1\" Enter n", "line 10 ", ""},    // again: after it
        {{"N.TXT"}, "\"60g\\7\" Enter", "line 57 ", ""},       // backwards from above the top
        {{"N.TXT"}, "\"60g\\7\" Enter n", "line 47 ", ""},     // again, backwards
        {{"N.TXT"}, "\"60g\\7\" Enter N", "line 67 ", ""},     // the other way
        {{"N.TXT"}, "\"60g\\line 6\" Enter", "line 6 ", ""},   // not the top line, 60
        {{"N.TXT"}, "\"/zzz\" Enter", "line 1 ", "Not found."},
        {{"N.TXT"}, "\"50g/zzz\" Enter Esc", "line 50 ", ""},  // put back where it was
        {{"N.TXT"}, "n", "line 1 ", "No previous search."},
        {{"N.TXT"}, "\"/7\" Enter \"/\" Enter", "line 17 ", ""}, // nothing typed: the last again
        {{"N.TXT"}, "\"/7\" Enter \"a\"", "line 27 ", ""},       // A keeps its own: 37 centred
        {{"CASE.TXT"}, "\"/word\" Enter n", "lower word", "Not found."},
        {{"-I", "CASE.TXT"}, "\"/word\" Enter n", "Upper Word", ""},
        {{"-i", "CASE.TXT"}, "\"/word\" Enter n", "Upper Word", ""},
        {{"-i", "CASE.TXT"}, "\"/Word\" Enter", "Upper Word", ""},  // a capital: case matters
        {{"-i", "CASE.TXT"}, "\"/Word\" Enter n", "Upper Word", "Not found."},
        {{"-I", "--match-case", "CASE.TXT"}, "\"/word\" Enter n", "lower word", "Not found."},
        {{"+/again", "CASE.TXT"}, "", "lower again", ""},
        {{"+/77", "N.TXT"}, "n", "line 77 ", "Not found."},
        {{"+60", "N.TXT"}, "", "line 60 ", ""},
        {{"+G", "N.TXT"}, "", "line 78 ", ""},
        {{"+G", "+g", "N.TXT"}, "", "line 1 ", ""},
    };
    for (const auto& c : cases) {
        const Outcome r = run(VYK_PROGRAM, c.args, c.keys);
        EXPECT_EQ(r.status, 3) << c.keys;
        EXPECT_EQ(r.row(2).substr(0, c.top.size()), c.top) << c.keys;
        EXPECT_EQ(r.row(25).substr(0, c.status.size()), c.status) << c.keys;
    }
}

// The files of one viewing: :n and :p (and P) through them, :x to the first,
// :e NAME to another, taken as the command line takes names; = tells where.
TEST_F(BlackBox, VykGoesThroughFilesWithColonCommands) {
    write("A.TXT", "alpha\n");
    write("B.TXT", "bravo\n");
    write("C.TXT", "charlie 7\n");
    write("d e.txt", "delta\n");
    const struct {
        std::vector<std::string> args;
        std::string keys, top, title, status;
    } cases[] = {
        {{"A.TXT", "B.TXT"}, "\":n\"", "bravo", "B.TXT", ""},
        {{"A.TXT", "B.TXT"}, "\":n:n\"", "bravo", "B.TXT", ""},
        {{"A.TXT", "B.TXT"}, "\":n:p\"", "alpha", "A.TXT", ""},
        {{"A.TXT", "B.TXT"}, "\":nP\"", "alpha", "A.TXT", ""},
        {{"A.TXT", "B.TXT", "C.TXT"}, "\":n:n:x\"", "alpha", "A.TXT", ""},
        {{"A.TXT", "B.TXT"}, "\":z\"", "alpha", "A.TXT", ""},                 // no such command
        {{"A.TXT", "B.TXT"}, "\":e\" \"d e.txt\" Enter", "delta", "d e.txt", ""},
        {{"A.TXT", "B.TXT"}, "\":ec*.txt\" Enter", "charlie", "C.TXT", ""},  // a DOS name's match
        {{"A.TXT", "B.TXT"}, "\":eC.TXT\" Enter \":n\"", "bravo", "B.TXT", ""},  // after the one on view
        {{"A.TXT", "B.TXT"}, "\":eC.TXT\" Enter \":p\"", "alpha", "A.TXT", ""},
        {{"A.TXT"}, "\":enone\" Enter", "alpha", "A.TXT", "no file matches none"},
        {{"A.TXT"}, "\":e\" Enter", "alpha", "A.TXT", ""},
        {{"A.TXT"}, "\":e-\" Enter", "alpha", "A.TXT", "Standard input is read only once."},
        {{"A.TXT", "B.TXT"}, "\":n=\"", "bravo", "B.TXT", "B.TXT (file 2 of 2) line 1 byte 6/6 100%"},
        {{"A.TXT"}, "\"=\" Down", "alpha", "A.TXT", ""},                       // gone at the next key
        // The last search goes on in the next file.
        {{"A.TXT", "C.TXT"}, "\"/7\" Enter Esc \":n\" \"/7\" Enter", "charlie 7", "C.TXT", ""},
    };
    for (const auto& c : cases) {
        const Outcome r = run(VYK_PROGRAM, c.args, c.keys);
        EXPECT_EQ(r.status, 3) << c.keys;
        EXPECT_EQ(r.row(2).substr(0, c.top.size()), c.top) << c.keys;
        EXPECT_NE(r.row(1).find(c.title), std::string::npos) << c.keys << ": " << r.row(1);
        EXPECT_EQ(r.row(25).substr(0, c.status.size()), c.status) << c.keys;
        if (c.status.empty()) {
            EXPECT_EQ(r.row(25), std::string(80, ' ')) << c.keys;
        }
    }
    EXPECT_EQ(run(VYK_PROGRAM, {"A.TXT", "B.TXT"}, "\":q\"").status, 0);
}

// The pager's help lists its keys a window at a time on a small screen; the
// loader's viewer keeps its own keys and help.
TEST_F(BlackBox, VykHelpPagesItsKeysAndTheLoaderKeepsItsOwn) {
    write("N.TXT", lines(100));
    const std::vector<std::pair<const char*, std::string>> small{{"QX_SCREEN_SIZE", "40x8"}};
    const Outcome first = run(VYK_PROGRAM, {"N.TXT"}, "?", false, small);
    EXPECT_EQ(first.row(2).substr(0, 8), " vyk: th");
    EXPECT_EQ(first.row(7).substr(0, 8), " (1/7) S");
    const Outcome last = run(VYK_PROGRAM, {"N.TXT"}, "h Space Space Space Space Space Space", false, small);
    EXPECT_EQ(last.row(7).substr(0, 24), " (7/7) A key closes the ");
    const Outcome back = run(VYK_PROGRAM, {"N.TXT"}, "h Space PgUp", false, small);
    EXPECT_EQ(back.row(7).substr(0, 7), " (1/7) ");
    // The wheel, regular expressions and compressed data are told of.
    std::string whole;
    for (const char* keys : {"h", "h Space"}) {
        const Outcome page = run(VYK_PROGRAM, {"N.TXT"}, keys);
        for (int y = 2; y < 25; ++y) whole += page.row(y) + "\n";
    }
    for (const char* told : {" Wheel ", "--mouse", "regular expression", "--no-decompress", "gzip"})
        EXPECT_NE(whole.find(told), std::string::npos) << told << " in\n" << whole;
    const Outcome closed = run(VYK_PROGRAM, {"N.TXT"}, "h Esc", false, small);
    EXPECT_EQ(closed.row(2).substr(0, 7), "line 1 ");

    write("README.DOC", lines(100));
    const Outcome loader = run(MENU_PROGRAM, {}, "Down Enter \"50gG/jd\"");
    EXPECT_EQ(loader.row(2).substr(0, 8), "line 1  ");  // none of less's keys moved it
    EXPECT_EQ(loader.row(25), std::string(80, ' '));
    const Outcome help = run(MENU_PROGRAM, {}, "Down Enter ?");
    EXPECT_EQ(help.row(14).substr(21, 44), "A                    -  Find / Search Again.");
}

// A notch moves three lines, as Down or Up three times, in text and in art,
// and pages the help without closing it; the loader takes no wheel at all.
TEST_F(BlackBox, VykScrollsByTheWheelAndTheLoaderTakesNone) {
    write("N.TXT", lines(100));
    std::string art;
    for (int i = 1; i <= 60; ++i) art += "row " + std::to_string(i) + "\r\n";
    write("pic.ans", art);
    const struct {
        const char* name;
        std::string keys, top;
    } cases[] = {
        {"N.TXT", "WheelDown", "line 4 "},
        {"N.TXT", "WheelDown WheelDown WheelUp", "line 4 "},
        {"N.TXT", "WheelUp", "line 1 "},
        {"N.TXT", "\"50g\" WheelUp", "line 47 "},
        {"N.TXT", "G WheelDown", "line 78 "},
        {"N.TXT", "\"70g\" WheelDown", "line 73 "},
        {"N.TXT", "\"5\" WheelDown", "line 4 "},  // a count is not the wheel's
        {"pic.ans", "WheelDown WheelDown", "row 7 "},
        {"pic.ans", "WheelDown WheelUp WheelUp", "row 1 "},
    };
    for (const auto& c : cases) {
        const Outcome r = run(VYK_PROGRAM, {c.name}, c.keys);
        EXPECT_EQ(r.row(2).substr(0, c.top.size()), c.top) << c.name << ": " << c.keys;
    }
    const std::vector<std::pair<const char*, std::string>> small{{"QX_SCREEN_SIZE", "40x8"}};
    const Outcome help = run(VYK_PROGRAM, {"N.TXT"}, "h WheelUp WheelDown WheelDown", false, small);
    EXPECT_EQ(help.row(7).substr(0, 7), " (3/7) ");
    const Outcome help_end = run(VYK_PROGRAM, {"N.TXT"}, "h End WheelDown", false, small);
    EXPECT_EQ(help_end.row(2).substr(0, 7), "line 4 ") << "End closed the help; the wheel then scrolls the text";
    const Outcome last_page = run(VYK_PROGRAM, {"N.TXT"}, "h Space Space Space Space Space Space WheelDown", false, small);
    EXPECT_EQ(last_page.row(7).substr(0, 7), " (7/7) ") << "past the last page the help stays";

    write("README.DOC", lines(100));
    const Outcome loader = run(MENU_PROGRAM, {}, "WheelDown Down WheelUp Enter WheelDown");
    EXPECT_EQ(loader.row(2).substr(0, 8), "line 1  ") << "the second entry viewed, from its start";
}

// A key script naming no key is refused before anything is shown, in one line
// that names the word, however long its number runs.
TEST_F(BlackBox, VykRefusesAKeyScriptNamingNoKey) {
    write("A.TXT", "alpha\n");
    for (const std::string word : {"F99999999999", "Ctrl+F99999999999999999999", "F1x", "F13", "F0"}) {
        const Outcome r = run(VYK_PROGRAM, {"A.TXT"}, "Down " + word + " q");
        EXPECT_EQ(r.status, 2) << word;
        EXPECT_EQ(r.err, "vyk: unknown key in the key script: " + word + "\n") << word;
        EXPECT_EQ(r.record, "") << word;
    }
}

TEST_F(BlackBox, MenuSecondEntryViewsTheReadmeAndComesBackFresh) {
    write("README.DOC", lines(60));
    const Outcome viewing = run(MENU_PROGRAM, {}, "Down Enter PgDn");
    EXPECT_EQ(viewing.status, 3);
    EXPECT_EQ(viewing.row(2).substr(0, 8), "line 24 ");

    // Down Down Up leaves the second entry chosen. After the search and q the menu must be back
    // with its highlight on row 11, the first entry, and not on row 12.
    const Outcome back = run(MENU_PROGRAM, {}, "Down Down Up Enter PgDn F \"line 50\" Enter q");
    EXPECT_EQ(back.status, 3);
    EXPECT_NE(back.row(2).find("-=[ Quarrix ]=-"), std::string::npos);
    EXPECT_EQ(back.attr(35, 11), 0x7Cu);  // entry 1 highlighted again
    EXPECT_EQ(back.attr(35, 12), 0x4Fu);

    // The second Down Enter counts on the highlight being back on the first entry. Status 0 shows
    // that the program ended before the keys ran out.
    const Outcome again = run(MENU_PROGRAM, {}, "Down Enter q Down Enter Esc Esc");
    EXPECT_EQ(again.status, 0);
}

TEST_F(BlackBox, MenuOnADiskNamedOnTheCommandLine) {
    write("README.DOC", lines(60));
    // The key script and the record named relative to where it started.
    const Outcome r = run(MENU_PROGRAM, {"disk"}, "Down Enter PgDn", true);
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.row(2).substr(0, 8), "line 24 ");
    // An absolute disk path must work beside a relative key script and record as well.
    const Outcome absolute = run(MENU_PROGRAM, {(dir / "disk").string()}, "Down Enter End", true);
    EXPECT_EQ(absolute.row(23).substr(0, 8), "line 60 ");
}

TEST_F(BlackBox, MenuCommandLine) {
    write("-x", "dash\n");
    write("README.DOC", "text\n");
    const std::string usage = "Usage: qx-menu [OPTION]... [--] [DISK]\n";
    const std::string version = "qx-menu (Quarrix Loader) " QX_VERSION "\n";
    const std::string missing = (dir / "nowhere").string();
    const CommandLineCase cases[] = {
        {{"--help"}, 0, usage, ""},
        {{"-h", "."}, 0, usage, ""},
        {{"--version"}, 0, version, ""},
        {{"-V"}, 0, version, ""},
        {{}, 0, "", "", true},
        {{"."}, 0, "", "", true},
        {{"-x"}, 2, "", "qx-menu: invalid option -x\n" + usage},
        {{"--disk"}, 2, "", "qx-menu: invalid option --disk\n" + usage},
        {{".", "."}, 2, "", "qx-menu: only one DISK can be used\n" + usage},
        {{""}, 2, "", "qx-menu: DISK is empty\n" + usage},
        {{missing}, 1, "", "qx-menu: " + missing + ": No such file or directory\n"},
        {{"--", "-x"}, 1, "", "qx-menu: -x: "},
    };
    expect_command_lines(MENU_PROGRAM, cases, "Esc");
}

// --window and --terminal go before QX_CONSOLE and the key script, the last
// given deciding; with no display and no terminal, each says why it cannot start.
TEST_F(BlackBox, TheConsoleAskedForOnTheCommandLine) {
    write("A.TXT", "alpha\n");
    write("README.DOC", "text\n");
    const std::string no_terminal = ": standard input and output must be a terminal\n";
    const std::string no_window = ": cannot open a window: there is no display";
    const struct {
        const char* program;
        std::vector<std::string> args;
        const char* console;
        std::string err_starts;
    } cases[] = {
        {MENU_PROGRAM, {"--terminal"}, "headless", "qx-menu" + no_terminal},
        {MENU_PROGRAM, {"--window", "."}, "terminal", "qx-menu" + no_window},
        {MENU_PROGRAM, {"--terminal", "--window"}, "", "qx-menu" + no_window},
        {MENU_PROGRAM, {"--window", "--terminal"}, "window", "qx-menu" + no_terminal},
        {VYK_PROGRAM, {"--terminal", "A.TXT"}, "headless", "vyk" + no_terminal},
        {VYK_PROGRAM, {"A.TXT", "--window"}, "", "vyk" + no_window},
    };
    for (const auto& c : cases) {
        const std::string shown = ::testing::PrintToString(c.args);
        const Outcome r = run(c.program, c.args, "Esc", false,
                              {{"QX_CONSOLE", c.console}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""},
                               {"SDL_VIDEODRIVER", ""}, {"QX_SOUND", "off"}});
        EXPECT_EQ(r.status, 2) << shown;
        EXPECT_EQ(r.err.substr(0, c.err_starts.size()), c.err_starts) << shown << r.err;
        EXPECT_EQ(r.record, "") << shown;
    }
}

// An image that cannot be the disk or a drive is one line, and nothing runs.
TEST_F(BlackBox, MenuRefusesWhatNoImageCanDo) {
    // cannot_make_images() returns the reason, or "" when images can be made, so the test is
    // skipped instead of failing where the tools are absent.
    if (const std::string why = qxtest::cannot_make_images(); !why.empty()) GTEST_SKIP() << why;
    const std::string image = (dir / "disk.img").string(), notes = (dir / "notes.img").string();
    ASSERT_EQ(qxtest::make_image(image, {{"README.DOC", lines(60)}}, dir), "");
    std::ofstream(notes) << std::string(3000, 'n');
    // An empty directory as the whole PATH, so the menu finds no mtools there.
    const fs::path no_mtools = dir / "bin";
    fs::create_directories(no_mtools);
    const struct {
        std::vector<std::pair<const char*, std::string>> env;
        std::string err;
    } cases[] = {
        {{{"COMSPEC", "/bin/sh"}},
         "qx-menu: " + image + ": a floppy image cannot be the disk while COMSPEC is set: /bin/sh cannot read it\n"},
        {{{"QX_DRIVE_D", notes}}, "qx-menu: " + notes + ": not a FAT floppy image (non DOS media)\n"},
        {{{"PATH", no_mtools.string()}},
         "qx-menu: " + image + ": floppy images are read with mtools: install the mtools package\n"},
    };
    for (const auto& c : cases) {
        const Outcome r = run(MENU_PROGRAM, {image}, "Esc", false, c.env);
        EXPECT_EQ(r.status, 1) << c.err;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.record, "") << "nothing ran";
    }
    // The same image works once the environment is plain, so the refusals above came from each
    // case's setting and not from a bad image.
    EXPECT_EQ(run(MENU_PROGRAM, {image}, "Down Enter End").row(23).substr(0, 8), "line 60 ");
}

// With standard input closed, the files the programs open for mtools keep
// numbers of their own: its listing, its output and its messages all come.
TEST_F(BlackBox, MenuReadsAnImageWithStandardInputClosed) {
    if (const std::string why = qxtest::cannot_make_images(); !why.empty()) GTEST_SKIP() << why;
    const std::string image = (dir / "disk.img").string(), notes = (dir / "notes.img").string();
    ASSERT_EQ(qxtest::make_image(image, {{"README.DOC", lines(60)}}, dir), "");
    std::ofstream(notes) << std::string(3000, 'n');
    input.clear();
    const Outcome viewed = run(MENU_PROGRAM, {image}, "Down Enter End");
    ASSERT_NE(viewed.record, "") << viewed.err;
    EXPECT_EQ(viewed.row(23).substr(0, 8), "line 60 ");
    const Outcome refused = run(MENU_PROGRAM, {image}, "Esc", false, {{"QX_DRIVE_D", notes}});
    EXPECT_EQ(refused.err, "qx-menu: " + notes + ": not a FAT floppy image (non DOS media)\n");
}

TEST_F(BlackBox, MenuWithoutTheReadme) {
    fs::create_directory(dir / "disk" / "QUARRX");
    write("QUARRX/QUARRX.EXE", "MZ");
    const Outcome r = run(MENU_PROGRAM, {}, "Down Enter");
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.section("tones"), "200 10\n");
    EXPECT_EQ(r.attr(35, 11), 0x7Cu);
}

// A folder or an image with neither the README nor the game is one line,
// status 1, and no screen; either one, in any case, is a disk.
TEST_F(BlackBox, MenuOnNoQuarrixDisk) {
    if (const std::string why = qxtest::cannot_make_images(); !why.empty()) GTEST_SKIP() << why;
    const std::string notes = (dir / "notes.img").string(), game = (dir / "game.img").string();
    ASSERT_EQ(qxtest::make_image(notes, {{"NOTES.TXT", "notes"}, {"README/QUARRX.EXE", "MZ"}}, dir), "");
    ASSERT_EQ(qxtest::make_image(game, {{"quarrx/quarrx.exe", "MZ"}}, dir), "");
    const std::string refused = ": not a Quarrix disk (no README.DOC, no QUARRX\\QUARRX.EXE); name one: qx-menu ";
    const std::string demo = fs::canonical(QX_SOURCE_DIR "/disk").string();
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::vector<std::string> files;  // in the disk folder
        std::string err;                 // "" when the menu runs
    } cases[] = {
        {"an empty folder", {}, {}, "qx-menu: " + fs::canonical(dir / "disk").string() + refused + demo + "\n"},
        {"other files, and the names as folders", {"."}, {"NOTES.TXT", "README.DOC/", "QUARRX/QUARRX.EXE/"},
         "qx-menu: ." + refused + demo + "\n"},
        {"an image holding neither", {notes}, {}, "qx-menu: " + notes + refused + demo + "\n"},
        {"the README only, in lower case", {}, {"readme.doc"}, ""},
        {"the game only, in mixed case", {}, {"Quarrx/Quarrx.Exe"}, ""},
        {"an image holding the game only", {game}, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir / "disk");
        for (const std::string& f : c.files) {
            fs::create_directories((dir / "disk" / f).parent_path());
            if (f.back() != '/') write(f, "MZ");
        }
        fs::create_directories(dir / "disk");
        const Outcome r = run(MENU_PROGRAM, c.args, "Esc");
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.status, c.err.empty() ? 0 : 1);
        if (c.err.empty()) EXPECT_EQ(r.row(1).rfind("Quarrix Loader, exitted.", 0), 0u) << "the menu ran";
        else EXPECT_EQ(r.record, "") << "no title screen";
    }
}

// A SAUCE record (with the Ctrl+Z before it) for character art of the given
// width and flags (bit 0 bright backgrounds); data type 0 says nothing.
std::string sauce_record(int width, int flags, int data_type = 1) {
    std::string r = "\x1ASAUCE00" + std::string(35 + 20 + 20, ' ') + "20270103" + std::string(4, '\0');
    r += static_cast<char>(data_type);
    r += '\x01';  // ANSi
    r += static_cast<char>(width & 0xFF);
    r += static_cast<char>(width >> 8);
    r += std::string(6, '\0');
    r += '\0';  // no comment lines
    r += static_cast<char>(flags);
    r += std::string(22, '\0');
    return r;
}

// Art is told from text by what only art does: a row that reaches the art's
// width goes on to the next, and the SAUCE record is no part of what shows.
TEST_F(BlackBox, VykShowsArtByNameSauceOrOption) {
    const std::string wraps = std::string(80, 'A') + "B\r\n";
    struct Case {
        const char* what;
        const char* name;
        std::string content;
        std::vector<std::string> args;
        bool piped, art;
    } cases[] = {
        {"a .ans name", "pic.ANS", wraps, {}, false, true},
        {"a SAUCE record of character art", "pic.txt", wraps + sauce_record(80, 0), {}, false, true},
        {"a SAUCE record of no data type", "pic.txt", wraps + sauce_record(80, 0, 0), {}, false, false},
        {"plain text", "pic.txt", wraps, {}, false, false},
        {"--art", "pic.txt", wraps, {"--art"}, false, true},
        {"a pipe with --art", "", wraps, {"--art", "-"}, true, true},
        {"a pipe without", "", wraps + sauce_record(80, 0), {"-"}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = c.args;
        if (c.piped) {
            input = (dir / "input").string();
            std::ofstream(input, std::ios::binary) << c.content;
        } else {
            input = "/dev/null";
            write(c.name, c.content);
            args.push_back(c.name);
        }
        const Outcome r = run(VYK_PROGRAM, args, "");
        EXPECT_EQ(r.row(2).substr(0, 3), "AAA");
        EXPECT_EQ(r.row(3).substr(0, 2) == "B ", c.art);
        EXPECT_EQ(r.record.find("SAUCE00") != std::string::npos, !c.art && c.content.size() > wraps.size());
        EXPECT_EQ(r.record.find("# ice\n"), std::string::npos);
    }
}

TEST_F(BlackBox, VykArtKeepsColoursSauceWidthAndBrightBackgrounds) {
    // Blinking bright white on red: with iCE colours white on light red.
    const std::string art = "\x1b[1;5;37;41mX\x1b[0m\x1b[3CY" + std::string(94, '-') + "Z\r\nhidden";
    for (const bool ice : {false, true}) {
        SCOPED_TRACE(ice ? "iCE colours" : "blink");
        write("pic.txt", art.substr(0, art.find("hidden")) + "\x1A" + "after the end" + sauce_record(100, ice ? 1 : 0).substr(1));
        const Outcome top = run(VYK_PROGRAM, {"pic.txt"}, "");
        EXPECT_EQ(top.attr(1, 2), 0xCFu);
        EXPECT_EQ(top.attr(2, 2), 0x07u);
        EXPECT_EQ(top.row(2).substr(0, 6), "X   Y-");
        EXPECT_EQ(top.row(3).substr(0, 1), " ") << "the row of 100 goes on to the next only at 100";
        EXPECT_EQ(top.record.find("after the end"), std::string::npos);
        EXPECT_EQ(top.record.find("# ice\n") != std::string::npos, ice);
        EXPECT_EQ(top.record.find("# letters"), std::string::npos) << "the VGA's 9 dots, SAUCE asking none";
        // The shift goes as far as the art's right edge, not past it.
        const Outcome shifted = run(VYK_PROGRAM, {"pic.txt"}, "Right Right Right Right Right Right Right");
        EXPECT_EQ(shifted.row(2).substr(shifted.row(2).size() - 4), "---Z");
    }
}

// SAUCE's letter spacing (flags bits 1-2): 8 dots while the art is on view,
// 9 when it asks for 9 and again once the viewer leaves it (:n opens the next).
// Art with no record at all was drawn for 8.
TEST_F(BlackBox, VykArtTakesTheLetterWidthSauceAsksFor) {
    write("eight.txt", "8" + sauce_record(80, 0x02));
    write("nine.txt", "9" + sauce_record(80, 0x04));
    write("text.txt", "plain\r\n");
    write("bare.ans", "art\r\n");
    const struct {
        std::vector<std::string> files;
        const char* keys;
        bool eight;
    } cases[] = {
        {{"eight.txt"}, "", true},
        {{"nine.txt"}, "", false},
        {{"eight.txt", "text.txt"}, "\":n\"", false},
        {{"bare.ans"}, "", true},
        {{"--art", "text.txt"}, "", true},
        {{"bare.ans", "text.txt"}, "\":n\"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.files.front() + " " + c.keys);
        const Outcome r = run(VYK_PROGRAM, c.files, c.keys);
        EXPECT_EQ(r.record.find("# letters 8\n") != std::string::npos, c.eight);
    }
}

TEST_F(BlackBox, VykPagesArtByRowsOfTheWindow) {
    std::string art;
    for (int i = 1; i <= 60; ++i) art += "\x1b[3" + std::to_string(i % 8) + "mrow " + std::to_string(i) + "\r\n";
    write("rows.ans", art);
    struct Case {
        const char* keys;
        int top;  // the art's row on the window's first
    } cases[] = {
        {"PgDn", 24}, {"PgDn PgDn PgDn", 47}, {"PgDn Down Down Up", 25}, {"End", 38}, {"End PgUp", 15},
        {"End Home", 1}, {"Space", 24}, {"Up", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const Outcome r = run(VYK_PROGRAM, {"rows.ans"}, c.keys);
        char number[16];
        std::snprintf(number, sizeof number, "(%5d)", c.top);
        EXPECT_EQ(r.row(1).substr(7, 7), number);
        EXPECT_EQ(r.row(2).substr(0, 8), ("row " + std::to_string(c.top) + "    ").substr(0, 8));
        // ANSI's red is the PC's 4, its blue the PC's 1.
        const unsigned ansi = static_cast<unsigned>(c.top % 8);
        EXPECT_EQ(r.attr(1, 2), (ansi & 2) | (ansi & 1) << 2 | (ansi & 4) >> 2);
    }
    // A search finds the row and centres it, the found text reversed.
    const Outcome found = run(VYK_PROGRAM, {"rows.ans"}, "S r o w Space 5 0 Enter");
    EXPECT_EQ(found.row(2).substr(0, 7), "row 39 ");
    for (int x = 1; x <= 6; ++x) EXPECT_EQ(found.attr(x, 13), 0x20u) << x;
    EXPECT_EQ(found.attr(7, 13), 0x07u);
    EXPECT_EQ(found.attr(1, 12), 0x04u);
    EXPECT_EQ(run(VYK_PROGRAM, {"rows.ans"}, "S r o w Space 5 0 Enter Down").attr(1, 12), 0x02u)
        << "reversed only as found";
    // The pager's own search lands on the art's rows as S does.
    const Outcome slash = run(VYK_PROGRAM, {"rows.ans"}, "/ \"row 50\" Enter");
    EXPECT_EQ(slash.row(2).substr(0, 7), "row 39 ");
    EXPECT_EQ(slash.attr(1, 12), 0x04u);
    EXPECT_EQ(slash.attr(1, 13), 0x20u);
}

// The cells the found bytes drew are reversed, across a full row's break;
// the colours around them stay.
TEST_F(BlackBox, VykArtShowsTheFoundTextReversedWhereItWasDrawn) {
    write("wraps.ans", "\x1b[44m" + std::string(78, 'x') + "found\r\n");
    const Outcome r = run(VYK_PROGRAM, {"wraps.ans"}, "S f o u n d Enter");
    EXPECT_EQ(r.row(3).substr(0, 4), "und ");
    const std::vector<std::pair<int, int>> reversed = {{79, 2}, {80, 2}, {1, 3}, {2, 3}, {3, 3}};
    for (const auto& [x, y] : reversed) EXPECT_EQ(r.attr(x, y), 0x71u) << x << "," << y;
    EXPECT_EQ(r.attr(78, 2), 0x17u);
    EXPECT_EQ(r.attr(4, 3), 0x07u);
}

// ESC[?33h in the art turns the screen's bright backgrounds on, ESC[?33l off,
// as SAUCE's flag does.
TEST_F(BlackBox, VykArtSwitchesBrightBackgroundsInItsBytes) {
    const struct {
        const char* what;
        std::string art;
        bool ice;
        unsigned attr;
    } cases[] = {
        {"on in the art", "\x1b[?33h\x1b[1;37;105mX\r\n", true, 0xDFu},
        {"off in the art over SAUCE's", "\x1b[?33l\x1b[1;37;105mX\r\n" + sauce_record(80, 0x01), false, 0x5Fu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write("ice.ans", c.art);
        const Outcome r = run(VYK_PROGRAM, {"ice.ans"}, "");
        EXPECT_EQ(r.attr(1, 2), c.attr);
        EXPECT_EQ(r.record.find("# ice\n") != std::string::npos, c.ice);
    }
}

}  // namespace

// A wrapped coloured line: each row holds the width's worth of shown
// characters, the escapes taking none, and the colours and an overstruck
// bold word go on across the row breaks.
TEST_F(BlackBox, VykWrapsColouredLinesByShownColumns) {
    std::string bold;
    for (const char c : std::string("BOLDWORD")) bold += std::string{c, '\b', c};
    // Row 1: 36 red characters, then "BOLD" and on the next row "WORD" bold,
    // then green from the middle of row 2 to the middle of row 3.
    const std::string line = "\x1b[31m" + std::string(36, 'r') + "\x1b[m" + bold + std::string(10, '.') +
                             "\x1b[32m" + std::string(40, 'g') + "\x1b[m" + std::string(5, 'e') + "\xc3\xa9\n";
    std::string text;
    for (int i = 0; i < 12; ++i) {
        text += 'L';
        text += std::to_string(i);
        text += line;
    }
    write("colours.txt", text);
    const std::vector<std::pair<const char*, std::string>> size{{"QX_SCREEN_SIZE", "40x20"}};
    const Outcome r = run(VYK_PROGRAM, {"colours.txt"}, "W", false, size);
    // "L0" then 36 red, then "BO" of the bold word: 40 shown characters.
    EXPECT_EQ(r.row(2), "L0" + std::string(36, 'r') + "BO");
    EXPECT_EQ(r.row(3), "LDWORD" + std::string(10, '.') + std::string(24, 'g'));
    EXPECT_EQ(r.row(4), std::string(16, 'g') + "eeeee\xc3\xa9" + std::string(18, ' '));
    EXPECT_EQ(r.attr(3, 2), 0x04u) << "red begun on row 1";
    EXPECT_EQ(r.attr(39, 2), 0x0Fu) << "bold";
    EXPECT_EQ(r.attr(1, 3), 0x0Fu) << "the bold word goes on across the break";
    EXPECT_EQ(r.attr(6, 3), 0x0Fu);
    EXPECT_EQ(r.attr(7, 3), 0x07u);
    EXPECT_EQ(r.attr(40, 3), 0x02u);
    EXPECT_EQ(r.attr(1, 4), 0x02u) << "green begun on row 2";
    EXPECT_EQ(r.attr(17, 4), 0x07u);
    EXPECT_EQ(r.row(5).substr(0, 4), "L1rr");
    // Paging on and back lands on the same rows: three a line.
    struct Case {
        const char* keys;
        std::string top;
    } cases[] = {
        {"W PgDn", "L6rr"}, {"W PgDn PgUp", "L0rr"}, {"W Down Down Down", "L1rr"}, {"W Down Down Down Down", "LDWO"},
        {"W PgDn Up Up Up", "L5rr"}, {"W Down Up", "L0rr"}, {"W Down Down", std::string(4, 'g')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const Outcome paged = run(VYK_PROGRAM, {"colours.txt"}, c.keys, false, size);
        EXPECT_EQ(paged.row(2).substr(0, 4), c.top);
    }
}
