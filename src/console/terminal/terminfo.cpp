// The one file that includes the curses headers: they define macros such as
// WINDOW, OK, ERR, clear and move that would collide with the console's names.
#include "terminfo.h"

#include <curses.h>
#include <term.h>

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "console/key_names.h"
#include "console/key_table.h"
#include "console/keys.h"
#include "xterm_modifiers.h"

namespace con::term {

namespace {

// The cursor-address template of the loaded entry.
std::string g_cup;
// The entry, kept until its key strings are read: looking them up by name
// takes longer than the rest of the entry, and no key is read before the
// first screen is out.
TERMINAL* g_entry = nullptr;

void free_entry() {
    if (g_entry) del_curterm(g_entry);
    g_entry = nullptr;
}

// Padding ("$<100/>") is a delay for the curses output routine, not bytes to send.
std::string without_padding(const char* s) {
    std::string out;
    for (const char* p = s; *p; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            if (const char* end = std::strchr(p, '>')) {
                p = end;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

std::string cap(const char* name) {
    char* s = tigetstr(const_cast<char*>(name));
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
    return without_padding(s);
}

std::string with_param(const std::string& templ, int p) {
    if (templ.empty()) return {};
    const char* s = tiparm(templ.c_str(), p);
    return s ? without_padding(s) : std::string{};
}

// Some entries leave out the cursor style though the terminal has it; these
// announce themselves in the environment.
bool known_to_have_cursor_style() {
    const char* program = std::getenv("TERM_PROGRAM");
    if (program && std::strcmp(program, "tmux") == 0) return true;
    return std::getenv("XTERM_VERSION") != nullptr || std::getenv("VTE_VERSION") != nullptr;
}

void load_cursor_styles(Capabilities* caps) {
    std::string ss = cap("Ss");
    const std::string se = cap("Se");
    if (ss.empty() && known_to_have_cursor_style()) ss = "\033[%p1%d q";
    if (ss.empty()) return;
    for (int style = 0; style < 7; ++style) caps->cursor_style[style] = with_param(ss, style);
    if (!se.empty()) caps->cursor_style[0] = se;
}

void add_key(std::vector<EntryKey>* keys, const char* name, std::uint16_t code, unsigned mods = key::NONE) {
    if (std::string s = cap(name); s.size() > 1) keys->push_back({s, code, mods});
}

// The extended capabilities name the modified cursor block: kLFT5 is
// Ctrl+Left. The bare name is Shift's, as suffix 2 would be.
void load_modified_keys(std::vector<EntryKey>* keys) {
    static constexpr key::Named block_keys[] = {
        {"kUP", key::UP},   {"kDN", key::DOWN}, {"kLFT", key::LEFT}, {"kRIT", key::RIGHT}, {"kHOM", key::HOME},
        {"kEND", key::END}, {"kPRV", key::PGUP}, {"kNXT", key::PGDN}, {"kIC", key::INS},   {"kDC", key::DEL},
    };
    // Suffix n is xterm's modifier parameter.
    for (const key::Named& k : block_keys) {
        add_key(keys, k.name, key::cursor_key(k.code, key::SHIFT), key::SHIFT);
        for (int suffix = 2; suffix <= 7; ++suffix) {
            const std::string name = k.name + std::to_string(suffix);
            const unsigned mods = xterm_modifiers(suffix);
            add_key(keys, name.c_str(), key::cursor_key(k.code, mods), mods);
        }
    }
}

void load_function_keys(std::vector<EntryKey>* keys) {
    for (int n = 1; n <= 12; ++n) add_key(keys, ("kf" + std::to_string(n)).c_str(), key::function_key(n, key::NONE));
    // xterm's entries number the modified F keys by twelves (kf13 Shift+F1,
    // kf25 Ctrl+F1); the VT220's, as rxvt and the Linux console, go on from
    // F10: Shift+F3 is kf13, up to Shift+F10 as kf20.
    const bool by_twelves = cap("kf13").find(";2") != std::string::npos;
    if (by_twelves) {
        static constexpr unsigned mods[] = {key::SHIFT, key::CTRL};
        for (int i = 12; i < 36; ++i)
            add_key(keys, ("kf" + std::to_string(i + 1)).c_str(), key::function_key(i % 12 + 1, mods[i / 12 - 1]),
                    mods[i / 12 - 1]);
    } else {
        for (int n = 13; n <= 20; ++n)
            add_key(keys, ("kf" + std::to_string(n)).c_str(), key::function_key(n - 10, key::SHIFT), key::SHIFT);
    }
}

void add_keys(std::vector<EntryKey>* keys) {
    static constexpr key::Named fixed_keys[] = {
        {"kcuu1", key::UP},   {"kcud1", key::DOWN}, {"kcub1", key::LEFT}, {"kcuf1", key::RIGHT},
        {"khome", key::HOME}, {"kend", key::END},   {"kpp", key::PGUP},   {"knp", key::PGDN},
        {"kich1", key::INS},  {"kdch1", key::DEL},
        {"kent", key::KEYPAD_ENTER}, {"kb2", key::KEYPAD_CENTRE},
    };
    for (const key::Named& k : fixed_keys) add_key(keys, k.name, k.code);
    add_key(keys, "kcbt", key::SHIFT_TAB, key::SHIFT);
    load_function_keys(keys);
    load_modified_keys(keys);
}

// The loaded entry's strings into *caps.
bool read_entry(const char* term, Capabilities* caps, std::string* error);

}  // namespace

bool load_capabilities(const char* term, int fd, Capabilities* caps, std::string* error) {
    free_entry();
    int status = 0;
    if (setupterm(const_cast<char*>(term), fd, &status) != OK) {
        *error = status == 0 ? std::string("the terminal type \"") + term + "\" is not known"
                             : "the terminal database cannot be found";
        return false;
    }
    g_entry = cur_term;
    const bool loaded = read_entry(term, caps, error);
    // The rest is copied out; the cursor template is expanded by tiparm alone.
    if (!loaded) free_entry();
    return loaded;
}

std::vector<EntryKey> load_keys() {
    std::vector<EntryKey> keys;
    if (!g_entry) return keys;
    set_curterm(g_entry);
    add_keys(&keys);
    free_entry();
    return keys;
}

namespace {

bool read_entry(const char* term, Capabilities* caps, std::string* error) {
    *caps = Capabilities{};
    caps->colours = tigetnum(const_cast<char*>("colors"));
    if (caps->colours < 0) caps->colours = 0;
    const char* colorterm = std::getenv("COLORTERM");
    caps->truecolour = caps->colours >= 8 && colorterm &&
                       (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0);
    caps->sgr0 = cap("sgr0");
    caps->bold = cap("bold");
    caps->blink = cap("blink");
    caps->reverse = cap("rev");
    caps->setaf = ColourStrings(cap("setaf"), caps->colours);
    caps->setab = ColourStrings(cap("setab"), caps->colours);
    caps->clear = cap("clear");
    caps->clear_to_end = cap("ed");
    caps->hide_cursor = cap("civis");
    caps->show_cursor = cap("cnorm");
    caps->keypad_on = cap("smkx");
    caps->keypad_off = cap("rmkx");
    caps->wrap_off = cap("rmam");
    caps->wrap_on = cap("smam");
    caps->enter_alternate = cap("smcup");
    caps->leave_alternate = cap("rmcup");
    caps->beep = cap("bel");
    if (caps->beep.empty()) caps->beep = cap("flash");
    load_cursor_styles(caps);
    caps->entry_rows = tigetnum(const_cast<char*>("lines"));
    caps->entry_columns = tigetnum(const_cast<char*>("cols"));
    g_cup = cap("cup");
    if (g_cup.empty()) {
        *error = std::string("the terminal type \"") + term + "\" cannot place the cursor";
        return false;
    }
    return true;
}

}  // namespace

ColourStrings::ColourStrings(std::string templ, int count) : template_(std::move(templ)), count_(count) {}

const std::string& ColourStrings::operator[](int colour) const {
    static const std::string none;
    if (colour < 0 || colour >= count_ || colour >= static_cast<int>(made_.size())) return none;
    const auto at = static_cast<std::size_t>(colour);
    if (!done_[at]) {
        made_[at] = with_param(template_, colour);
        done_[at] = true;
    }
    return made_[at];
}

namespace {

// The template nearly every entry has; tiparm spends thousands of
// instructions on each address, and a first screen sends one a row.
constexpr std::string_view ANSI_CUP = "\033[%i%p1%d;%p2%dH";

std::string ansi_move_to(int row, int column) {
    std::string out = "\033[";
    out += std::to_string(row + 1);
    out += ';';
    out += std::to_string(column + 1);
    out += 'H';
    return out;
}

}  // namespace

std::string move_to(int row, int column) {
    if (g_cup == ANSI_CUP) return ansi_move_to(row, column);
    const char* s = tiparm(g_cup.c_str(), row, column);
    return s ? without_padding(s) : std::string{};
}

}  // namespace con::term
