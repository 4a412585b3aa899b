/*
 * Builds one set of pager settings from two sources of words, the VYK text first and the command
 * line second. Each source passes through read_words, which applies the start commands at once and
 * leaves the rest to the program's option reader. The options of both are then walked in order:
 * take_option absorbs the pager's, and those it refuses go back to the caller. The work is done on
 * a copy, which replaces the caller's settings only when both sources read without error.
 */
#include "pager_options.h"

#include <cstdint>
#include <cstring>

namespace vykapp {

namespace {

// Codes of the pager's long options without a letter of their own, clear of
// the ones main gives its own.
enum : int { OPTION_MATCH_CASE = 320, OPTION_FOLLOW, OPTION_MOUSE };

const std::vector<app::ProgramOption>& pager_options() {
    // The long-only codes 320, 321 and 322 lie above any 8-bit character value, so they cannot
    // collide with a letter such as 'F'.
    static const std::vector<app::ProgramOption> options{
        {"quit-if-one-screen", 'F'},       {"ignore-case", 'i'},       {"IGNORE-CASE", 'I'},
        {"match-case", OPTION_MATCH_CASE}, {"RAW-CONTROL-CHARS", 'R'}, {"follow", OPTION_FOLLOW},
        {"mouse", OPTION_MOUSE},
    };
    return options;
}

// Takes one pager option into *s: false for a code that is not one.
bool take_option(int code, vyk::PagerSettings* s) {
    using Case = vyk::PagerSettings::SearchCase;
    // -i, -I and --match-case write the same field, so the one applied last holds; the other
    // options only switch a flag on, and repeating them changes nothing.
    switch (code) {
        case 'F':
            s->quit_if_one_screen = true;
            return true;
        case 'i':
            s->search_case = Case::smart;
            return true;
        case 'I':
            s->search_case = Case::ignore;
            return true;
        case OPTION_MATCH_CASE:
            s->search_case = Case::match;
            return true;
        case 'R':
            s->raw_control = true;
            return true;
        case OPTION_FOLLOW:
            s->follow = true;
            return true;
        case OPTION_MOUSE:
            s->mouse = true;
            return true;
        default:
            return false;
    }
}

// A start command, +F, +G, +g, +NUMBER or +/TEXT, into *s.
bool take_start(const std::string& word, vyk::PagerSettings* s) {
    using Start = vyk::PagerSettings::Start;
    const std::string cmd = word.substr(1);
    if (cmd == "F") {
        s->follow = true;
    } else if (cmd == "G") {
        s->start = Start::end;
    } else if (cmd == "g") {
        s->start = Start::top;
    } else if (cmd.size() > 1 && cmd[0] == '/') {
        s->start = Start::search;
        s->start_search = cmd.substr(1);
    } else if (!cmd.empty() && cmd.size() <= 18 &&
               cmd.find_first_not_of("0123456789") == std::string::npos && std::stoll(cmd) > 0) {
        s->start = Start::line;
        s->start_line = std::stoll(cmd);
    } else {
        return false;
    }
    return true;
}

// words as a command line of its own, for getopt: its first word the
// program's name.
struct Argv {
    explicit Argv(const char* program, const std::vector<std::string>& words) : words_(words) {
        // All words must be in place before any pointer is taken: a later insertion could move the
        // strings and leave pointers_ dangling.
        words_.insert(words_.begin(), program);
        for (std::string& w : words_) pointers_.push_back(w.data());
        pointers_.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(words_.size()); }
    char** argv() { return pointers_.data(); }

  private:
    std::vector<std::string> words_;
    std::vector<char*> pointers_;
};

// One source of words (VYK's, then the command line's): the start commands
// taken out, then the rest read as options and operands.
app::CommandLine read_words(const char* program, std::vector<std::string> words,
                            const std::vector<app::ProgramOption>& table,
                            vyk::PagerSettings* settings) {
    std::vector<std::string> rest;
    bool options_ended = false;
    for (std::string& w : words) {
        // The -- itself stays in rest, so the option reader sees it too; after it +5 is an
        // ordinary operand, as a lone + is anywhere.
        if (w == "--") options_ended = true;
        if (!options_ended && w.size() > 1 && w[0] == '+') {
            if (take_start(w, settings)) continue;
            app::CommandLine bad;
            bad.action = app::CommandLine::Action::error;
            bad.problem = "invalid command " + w + " (+NUMBER, +/TEXT, +F, +G or +g)";
            return bad;
        }
        rest.push_back(std::move(w));
    }
    Argv args(program, rest);
    return app::read_command_line(args.argc(), args.argv(), table);
}

}  // namespace

bool split_words(const std::string& text, std::vector<std::string>* words, std::string* problem) {
    words->clear();
    std::string word;
    bool in_word = false;
    char quote = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote == '\'') {
            if (c == '\'')
                quote = 0;
            else
                word += c;
        } else if (quote == '"') {
            // Inside double quotes a backslash quotes only these.
            if (c == '\\' && i + 1 < text.size() && std::strchr("\"\\$`", text[i + 1]))
                word += text[++i];
            else if (c == '"')
                quote = 0;
            else
                word += c;
        } else if (c == ' ' || c == '\t' || c == '\n') {
            // in_word, not the word's length, decides: '' sets it without adding a character and
            // so yields an empty word, while a run of blanks yields none.
            if (in_word) words->push_back(word);
            word.clear();
            in_word = false;
        } else {
            in_word = true;
            // A quote opening in mid-word continues that word, so +/'a b' becomes the single word
            // +/a b. A backslash at the very end of the text has nothing to quote and is kept.
            if (c == '\'' || c == '"')
                quote = c;
            else if (c == '\\' && i + 1 < text.size())
                word += text[++i];
            else
                word += c;
        }
    }
    if (quote) {
        *problem = std::string("a ") + quote + " is not closed";
        return false;
    }
    if (in_word) words->push_back(word);
    return true;
}

app::CommandLine read_pager_command_line(int argc, char** argv, std::vector<app::ProgramOption> own,
                                         const char* vyk_words, vyk::PagerSettings* settings) {
    own.insert(own.end(), pager_options().begin(), pager_options().end());
    const char* program = argc > 0 ? argv[0] : "vyk";
    vyk::PagerSettings taken = *settings;
    app::CommandLine from_env;
    std::vector<std::string> env_words;
    if (vyk_words && !split_words(vyk_words, &env_words, &from_env.problem))
        from_env.action = app::CommandLine::Action::error;
    if (from_env.action != app::CommandLine::Action::error)
        from_env = read_words(program, env_words, own, &taken);
    // A word such as notes.txt in VYK is refused here instead of being silently dropped, since
    // only the command line's operands are returned.
    if (from_env.action == app::CommandLine::Action::run && !from_env.operands.empty()) {
        from_env.action = app::CommandLine::Action::error;
        from_env.problem = "not an option: " + from_env.operands.front();
    }
    if (from_env.action == app::CommandLine::Action::error) {
        from_env.problem = std::string("in ") + VYK_VARIABLE + ": " + from_env.problem;
        return from_env;
    }
    app::CommandLine line =
        read_words(program, std::vector<std::string>(argv + (argc > 0), argv + argc), own, &taken);
    if (line.action == app::CommandLine::Action::error) return line;
    // -h or -V in VYK answers as it would on the command line.
    if (line.action == app::CommandLine::Action::run) line.action = from_env.action;
    std::vector<std::pair<int, std::string>> options;
    // VYK's options come first, so with -i in VYK and -I on the command line search_case ends as
    // ignore. Start commands were applied earlier, in read_words; the one field they share with
    // the options is follow, which both only set to true, so that order does not matter.
    for (auto* given : {&from_env.options, &line.options})
        for (auto& option : *given)
            if (!take_option(option.first, &taken)) options.push_back(std::move(option));
    line.options = std::move(options);
    *settings = taken;
    return line;
}

}  // namespace vykapp
