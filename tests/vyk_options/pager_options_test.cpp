// The pager's options as less's users type them, in VYK and on the command
// line: what each sets, the command line having the last word, the words of
// VYK split as a shell splits them, and a wrong one told with where it was.
#include "app/vyk/pager_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Settings = vyk::PagerSettings;
using Case = Settings::SearchCase;
using Start = Settings::Start;

// Tests put words and an optional VYK string through read(), which builds an argv, calls the
// pager's reader and returns the parsed line with the settings filled beside it. The tables
// compare these with what a case expects: settings field by field, or the exact text of the
// problem. The last test calls split_words directly. The reader is told of two options of the
// program's own, X by its letter and encoding by this value, 256, which lies past what a byte
// holds and so equals no option letter.
constexpr int OWN_VALUE = 256;

struct Read {
    app::CommandLine line;
    Settings settings;
};

// Takes args by value because it adds the program's name in front and hands out writable pointers
// into the strings; those pointers die with args on return.
Read read(std::vector<std::string> args, const char* env = nullptr) {
    // Inserted before the pointers are taken: the insertion moves the strings, and pointers taken
    // earlier would dangle.
    args.insert(args.begin(), "vyk");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    // The closing null, as main gets it; it is not in the count, which comes from args.
    argv.push_back(nullptr);
    Read r;
    r.line = vykapp::read_pager_command_line(static_cast<int>(args.size()), argv.data(),
                                             {{"keep-screen", 'X'}, {"encoding", OWN_VALUE, true}},
                                             env, &r.settings);
    return r;
}

TEST(PagerOptions, EachOptionAndStartCommand) {
    const struct {
        std::vector<std::string> args;
        const char* env;
        // Applied to default settings, so a case writes down only what departs from them, and a
        // field changed by mistake fails as well.
        void (*set)(Settings&);
    } cases[] = {
        {{}, nullptr, [](Settings&) {}},
        {{"-F"}, nullptr, [](Settings& s) { s.quit_if_one_screen = true; }},
        {{"--quit-if-one-screen"}, nullptr, [](Settings& s) { s.quit_if_one_screen = true; }},
        {{"-i"}, nullptr, [](Settings& s) { s.search_case = Case::smart; }},
        {{"-I"}, nullptr, [](Settings& s) { s.search_case = Case::ignore; }},
        {{"-I", "--match-case"}, nullptr, [](Settings& s) { s.search_case = Case::match; }},
        {{"-i"},
         "-I",
         [](Settings& s) { s.search_case = Case::smart; }},  // the command line has the last word
        {{"-R"}, nullptr, [](Settings& s) { s.raw_control = true; }},
        {{"--follow"}, nullptr, [](Settings& s) { s.follow = true; }},
        {{"+F"}, nullptr, [](Settings& s) { s.follow = true; }},
        {{"--mouse"}, nullptr, [](Settings& s) { s.mouse = true; }},
        {{}, "--mouse -i", [](Settings& s) { s.mouse = true; s.search_case = Case::smart; }},
        {{"+G"}, nullptr, [](Settings& s) { s.start = Start::end; }},
        {{"+1234"},
         nullptr,
         [](Settings& s) {
             s.start = Start::line;
             s.start_line = 1234;
         }},
        {{"+/two words"},
         nullptr,
         [](Settings& s) {
             // The text after +/ is one word already, so its space belongs to the search.
             s.start = Start::search;
             s.start_search = "two words";
         }},
        {{"+g"}, "+G", [](Settings& s) { s.start = Start::top; }},
        {{},
         "-FRX",
         [](Settings& s) {
             // Three letters in one word: F and R become settings, while X is the program's own
             // option and shows in none of the fields compared here.
             s.quit_if_one_screen = true;
             s.raw_control = true;
         }},
        {{},
         "'+/a b' -i",
         [](Settings& s) {
             // The quotes keep "+/a b" together, so VYK holds two words, not three.
             s.search_case = Case::smart;
             s.start = Start::search;
             s.start_search = "a b";
         }},
    };
    for (const auto& c : cases) {
        const Read r = read(c.args, c.env);
        Settings want;
        c.set(want);
        // Names only the first argument; the two guards are needed because front() of an empty
        // vector and a string made from null are both undefined.
        const std::string what =
            (c.args.empty() ? "" : c.args.front()) + " VYK=" + (c.env ? c.env : "");
        ASSERT_EQ(r.line.action, app::CommandLine::Action::run) << what << ": " << r.line.problem;
        EXPECT_EQ(r.settings.quit_if_one_screen, want.quit_if_one_screen) << what;
        EXPECT_EQ(r.settings.search_case, want.search_case) << what;
        EXPECT_EQ(r.settings.raw_control, want.raw_control) << what;
        EXPECT_EQ(r.settings.follow, want.follow) << what;
        EXPECT_EQ(r.settings.mouse, want.mouse) << what;
        EXPECT_EQ(r.settings.start, want.start) << what;
        EXPECT_EQ(r.settings.start_line, want.start_line) << what;
        EXPECT_EQ(r.settings.start_search, want.start_search) << what;
    }
}

// The program's own options from both, VYK's first, and the operands from the
// command line, where a start command after -- is a name.
TEST(PagerOptions, OwnOptionsFromBothAndOperandsFromTheCommandLine) {
    // An operand does not end the options: --encoding and +5 still count after a.txt, and only --
    // turns +6 and -i into names.
    const Read r =
        read({"a.txt", "--encoding=utf-8", "+5", "--", "+6", "-i"}, "--encoding cp437 -X");
    ASSERT_EQ(r.line.action, app::CommandLine::Action::run) << r.line.problem;
    // Both encodings are kept, in order, so the command line's utf-8 comes after VYK's cp437; X
    // carries an empty value.
    const std::vector<std::pair<int, std::string>> options{
        {OWN_VALUE, "cp437"}, {'X', ""}, {OWN_VALUE, "utf-8"}};
    EXPECT_EQ(r.line.options, options);
    EXPECT_EQ(r.line.operands, (std::vector<std::string>{"a.txt", "+6", "-i"}));
    EXPECT_EQ(r.settings.start_line, 5);
    // The -i behind -- must not reach the settings, so the case stays at match.
    EXPECT_EQ(r.settings.search_case, Case::match);
    EXPECT_EQ(read({}, "-h").line.action, app::CommandLine::Action::help);
}

TEST(PagerOptions, AWrongOneSaysWhereItWas) {
    const struct {
        std::vector<std::string> args;
        const char* env;
        // The whole message. It starts with "in VYK: " only if the bad word stood there: -z on the
        // command line beside a good -F in VYK has no such start. A number too large for 64 bits
        // is refused just as +0 is.
        std::string problem;
    } cases[] = {
        {{}, "-z", "in VYK: invalid option -z"},
        {{}, "--nope", "in VYK: invalid option --nope"},
        {{}, "-F file.txt", "in VYK: not an option: file.txt"},
        {{}, "'-F", "in VYK: a ' is not closed"},
        {{}, "+x", "in VYK: invalid command +x (+NUMBER, +/TEXT, +F, +G or +g)"},
        {{"-F"}, "-z", "in VYK: invalid option -z"},
        {{"-z"}, "-F", "invalid option -z"},
        {{"+0"}, nullptr, "invalid command +0 (+NUMBER, +/TEXT, +F, +G or +g)"},
        {{"+/"}, nullptr, "invalid command +/ (+NUMBER, +/TEXT, +F, +G or +g)"},
        {{"+99999999999999999999"},
         nullptr,
         "invalid command +99999999999999999999 (+NUMBER, +/TEXT, +F, +G or +g)"},
    };
    for (const auto& c : cases) {
        // Defaults to compare with; this tells most where a good -F stands beside the wrong word,
        // as it would have made quit_if_one_screen true.
        Settings before;
        const Read r = read(c.args, c.env);
        EXPECT_EQ(r.line.action, app::CommandLine::Action::error) << c.problem;
        EXPECT_EQ(r.line.problem, c.problem);
        // Nothing is taken from a line that cannot be used.
        EXPECT_EQ(r.settings.quit_if_one_screen, before.quit_if_one_screen) << c.problem;
    }
}

TEST(PagerOptions, WordsSplitAsAShellSplitsThem) {
    const struct {
        const char* text;
        // Quotes make a word even with nothing in them: '' gives one empty word, an empty text
        // none. Touching pieces join, so x'y'"z" is xyz. Within double quotes a backslash is
        // dropped before " and $ but stays before n.
        std::vector<std::string> words;
    } cases[] = {
        {"", {}},
        {"  -F \t -X\n", {"-F", "-X"}},
        {"'a b' \"c d\"", {"a b", "c d"}},
        {"a\\ b x'y'\"z\"", {"a b", "xyz"}},
        {"'$HOME' \"\\\"\\$x\\n\"", {"$HOME", "\"$x\\n"}},  // nothing expanded
        {"''", {""}},
        {"'it''s'", {"its"}},
    };
    for (const auto& c : cases) {
        // Holds a word beforehand, so a split that only appended would fail, even for the empty
        // text.
        std::vector<std::string> words{"left over"};
        std::string problem;
        EXPECT_TRUE(vykapp::split_words(c.text, &words, &problem)) << c.text;
        EXPECT_EQ(words, c.words) << c.text;
    }
    std::vector<std::string> words;
    std::string problem;
    EXPECT_FALSE(vykapp::split_words("-F \"open", &words, &problem));
    EXPECT_EQ(problem, "a \" is not closed");
}

}  // namespace
