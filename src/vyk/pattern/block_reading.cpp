/*
 * Judges an expression by its text alone, in one pass from left to right, without compiling it.
 * Each of the two readings stops at the first item it will not vouch for, and in doubt they answer
 * oppositely: matches_lines_in_blocks says false, may_match_space true. TextPattern::compile asks
 * both once the expression has compiled, and builds the code for whole blocks only if the first
 * says true.
 */
#include "vyk/pattern/block_reading.h"

#include <cctype>
#include <cstddef>

#include "vyk/pattern/expression_class.h"

namespace vyk {

namespace {

bool is_quantifier(char c) { return c == '*' || c == '+' || c == '?' || c == '}'; }

// After "(?": the groups a block's match judges as a line's does.
bool group_reads_alike(std::string_view rest) {
    if (rest.empty()) return false;
    const char c = rest[0];
    if (c == ':' || c == '=' || c == '|' || c == '#' || c == '\'') return true;
    if (c == '<') return rest.size() > 1 && rest[1] != '=' && rest[1] != '!';
    // (?P<name>...) only takes a group, while (?P=name) refers back and (?P>name) recurses.
    if (c == 'P') return rest.size() > 1 && rest[1] == '<';
    // Inline options, but extended syntax, which this reading would misread;
    // (?R) and (?-1) recurse.
    for (const char o : rest) {
        // (?i) and (?s-i: get this far; (?x) stops at its x and the atomic (?> at its first sign,
        // so both are refused.
        if (o == ')' || o == ':') return true;
        if (std::string_view("imnsUJ-^").find(o) == std::string_view::npos) return false;
    }
    return false;
}

}  // namespace

bool matches_lines_in_blocks(std::string_view e) {
    for (std::size_t i = 0; i < e.size();) {
        const char c = e[i];
        if (c == '\\') {
            if (i + 1 >= e.size()) return false;
            const char n = e[i + 1];
            if (n == 'Q') {
                const std::size_t end = e.find("\\E", i + 2);
                // A quote without \E runs to the end of the expression, so nothing is left to
                // refuse.
                if (end == std::string_view::npos) return true;
                i = end + 2;
                continue;
            }
            if (n == 'A' || n == 'z' || n == 'Z' || n == 'G' || n == 'K' || n == 'g' || n == 'k' || n == 'C' ||
                (n >= '1' && n <= '9'))
                return false;
            i += 2;
        } else if (c == '[') {
            // Passed over whole, or the '*' before the '+' in a[*+] would read as a possessive
            // quantifier.
            i = expression_class_end(e, i);
        } else if (c == '(') {
            if (e.substr(i + 1, 1) == "*") return false;
            if (e.substr(i + 1, 1) == "?" && !group_reads_alike(e.substr(i + 2))) return false;
            i += 2;
        } else {
            // A '+' behind a quantifier makes it possessive, as in a*+ or a{2}+.
            if (is_quantifier(c) && e.substr(i + 1, 1) == "+") return false;
            ++i;
        }
    }
    return true;
}

bool may_match_space(std::string_view e) {
    for (std::size_t i = 0; i < e.size();) {
        const char c = e[i];
        if (c == ' ' || c == '.') return true;
        if (c == '\\') {
            if (i + 1 >= e.size() || e[i + 1] == ' ') return true;
            // Escapes of letters or digits that stand for classes without
            // the space, or assert; any other may be a space.
            const char n = e[i + 1];
            if (std::string_view("dwSbBv").find(n) == std::string_view::npos &&
                std::isalnum(static_cast<unsigned char>(n)))
                return true;
            i += 2;
        } else if (c == '[') {
            const std::size_t end = expression_class_end(e, i);
            const std::string_view body = e.substr(i + 1, end - i - 1);
            // A negated class, an escape or an inner [:name:] counts as holding the space without
            // a closer look.
            if (body.empty() || body[0] == '^' || body.find_first_of(" \\[") != std::string_view::npos) return true;
            // [!-~] does not span the space, as '!' is 33 and the space 32; a range from a raw tab
            // (9) to '~' does.
            for (std::size_t k = 1; k + 1 < body.size(); ++k)
                if (body[k] == '-' && body[k - 1] <= ' ' && body[k + 1] >= ' ') return true;
            i = end;
        } else {
            ++i;
        }
    }
    return false;
}

}  // namespace vyk
