#include "vyk/pattern/required_literal.h"

#include <cctype>
#include <cstddef>

#include "vyk/pattern/expression_class.h"

namespace vyk {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_alnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// Reads one expression's top level, item by item.
class Reader {
public:
    Reader(std::string_view e, bool caseless, bool utf) : e_(e), caseless_(caseless), utf_(utf) {}

    std::string longest() {
        // A leading verb such as (*UTF) or (*CR) may change what follows.
        if (e_.substr(0, 2) == "(*") return {};
        while (i_ < e_.size() && !beyond_) item();
        end_run();
        return beyond_ ? std::string{} : best_;
    }

private:
    void item() {
        const char c = e_[i_];
        switch (c) {
            case '|': beyond_ = true; return;
            case '(': skip_group(); return break_after_quantifier();
            case '[': skip_class(); return break_after_quantifier();
            case '\\': return escape();
            case '.': case '^': case '$': case ')': ++i_; return break_after_quantifier();
            case '*': case '+': case '?': case '{': ++i_; return end_run();
            default: return literal(char_length());
        }
    }

    std::size_t char_length() const {
        if (!utf_) return 1;
        const auto b = static_cast<unsigned char>(e_[i_]);
        const std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return i_ + n <= e_.size() ? n : e_.size() - i_;
    }

    // The character at [i_, i_ + n) as one of the run, unless a quantifier
    // behind it lets it go.
    void literal(std::size_t n) {
        const std::string_view ch = e_.substr(i_, n);
        i_ += n;
        // The end of a \Q...\E quote stands between a character and its quantifier.
        if (quoting_ && e_.substr(i_, 2) == "\\E") {
            i_ += 2;
            quoting_ = false;
        }
        const int least = quoting_ ? 1 : quantifier();
        if (least == 0 || !folds_alike(ch)) return end_run();
        run_ += ch;
        // Repeated, it is there once for sure, but what follows may not be next to it.
        if (least > 1) end_run();
    }

    bool folds_alike(std::string_view ch) const {
        if (!caseless_) return true;
        const auto b = static_cast<unsigned char>(ch[0]);
        if (ch.size() != 1 || b >= 0x80) return false;
        const char lower = static_cast<char>(std::tolower(b));
        return !(utf_ && (lower == 'k' || lower == 's'));
    }

    // The quantifier at i_, passed over: 1 for none, 0 when it allows no
    // repeat, 2 for one that repeats.
    int quantifier() {
        if (i_ >= e_.size()) return 1;
        const char q = e_[i_];
        int least = 1;
        if (q == '?' || q == '*') {
            least = 0;
            ++i_;
        } else if (q == '+') {
            least = 2;
            ++i_;
        } else if (q == '{') {
            std::size_t j = i_ + 1;
            const std::size_t digits_from = j;
            while (j < e_.size() && is_digit(e_[j])) ++j;
            const bool has_min = j > digits_from;
            std::size_t k = j;
            if (k < e_.size() && e_[k] == ',') {
                ++k;
                while (k < e_.size() && is_digit(e_[k])) ++k;
            }
            // {,n} is a quantifier in some versions, a text in others: either way, not sure.
            if (k < e_.size() && e_[k] == '}' && (has_min || k > j + 1)) {
                least = has_min && std::stoul(std::string(e_.substr(digits_from, j - digits_from))) > 0 ? 2 : 0;
                i_ = k + 1;
            } else {
                return 0;  // a plain brace: not judged
            }
        } else {
            return 1;
        }
        if (i_ < e_.size() && (e_[i_] == '?' || e_[i_] == '+')) ++i_;  // lazy or possessive
        return least;
    }

    void break_after_quantifier() {
        quantifier();
        end_run();
    }

    void end_run() {
        if (run_.size() > best_.size()) best_ = run_;
        run_.clear();
    }

    void escape() {
        if (i_ + 1 >= e_.size()) {
            ++i_;
            return end_run();
        }
        const char c = e_[i_ + 1];
        if (c == 'Q') return quoted();
        if (!is_alnum(c) && static_cast<unsigned char>(c) < 0x80) {
            ++i_;
            return literal(1);
        }
        i_ += 2;
        skip_escape_argument(c);
        break_after_quantifier();
    }

    // \Q...\E: every character as it stands.
    void quoted() {
        i_ += 2;
        quoting_ = true;
        if (e_.substr(i_, 2) == "\\E") {
            i_ += 2;
            quoting_ = false;
        }
        while (i_ < e_.size() && quoting_) literal(char_length());
        quoting_ = false;
    }

    void skip_escape_argument(char c) {
        const auto skip_braced = [&](char open, char close) {
            if (i_ < e_.size() && e_[i_] == open) {
                const std::size_t end = e_.find(close, i_);
                i_ = end == std::string_view::npos ? e_.size() : end + 1;
                return true;
            }
            return false;
        };
        switch (c) {
            case 'x':
                if (!skip_braced('{', '}'))
                    for (int n = 0; n < 2 && i_ < e_.size() && std::isxdigit(static_cast<unsigned char>(e_[i_])); ++n) ++i_;
                return;
            case 'c': if (i_ < e_.size()) ++i_; return;
            case 'p': case 'P':
                if (!skip_braced('{', '}') && i_ < e_.size()) ++i_;
                return;
            case 'g': case 'k':
                if (skip_braced('{', '}') || skip_braced('<', '>') || skip_braced('\'', '\'')) return;
                if (i_ < e_.size() && (e_[i_] == '-' || e_[i_] == '+')) ++i_;
                while (i_ < e_.size() && is_digit(e_[i_])) ++i_;
                return;
            case 'N': case 'o': skip_braced('{', '}'); return;
            default:
                if (is_digit(c))
                    while (i_ < e_.size() && is_digit(e_[i_])) ++i_;
                return;
        }
    }

    // [...] from i_.
    void skip_class() { i_ = expression_class_end(e_, i_); }

    // (...) from i_: an option setting anywhere stops the reading.
    void skip_group() {
        int depth = 0;
        while (i_ < e_.size()) {
            const char c = e_[i_];
            if (c == '\\') {
                if (e_.substr(i_, 2) == "\\Q") {
                    const std::size_t end = e_.find("\\E", i_ + 2);
                    i_ = end == std::string_view::npos ? e_.size() : end + 2;
                } else {
                    i_ += 2;
                }
                continue;
            }
            if (c == '[') {
                skip_class();
                continue;
            }
            ++i_;
            if (c == '(') {
                ++depth;
                if (sets_options()) beyond_ = true;
            } else if (c == ')' && --depth == 0) {
                return;
            }
        }
    }

    // After "(": (?i), (?-x:...), (?^) and the like; not (?P<name>...).
    bool sets_options() const {
        if (i_ + 1 >= e_.size() || e_[i_] != '?') return false;
        const char c = e_[i_ + 1];
        return c == '^' || c == '-' || (std::isalpha(static_cast<unsigned char>(c)) && c != 'P');
    }

    std::string_view e_;
    bool caseless_, utf_;
    std::size_t i_ = 0;
    std::string run_, best_;
    bool beyond_ = false;
    bool quoting_ = false;
};

}  // namespace

std::string required_literal(std::string_view expr, bool caseless, bool utf) {
    return Reader(expr, caseless, utf).longest();
}

}  // namespace vyk
