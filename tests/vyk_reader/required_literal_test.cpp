// The text an expression requires, read from the expression: what the fast
// scan looks for before the expression matcher sees a line.
#include <gtest/gtest.h>

#include <string>

#include "vyk/pattern/required_literal.h"

namespace {

struct Case {
    const char* expr;
    bool caseless, utf;
    // Empty when no text can be promised, so that there is nothing to look for ahead of the
    // matcher.
    const char* literal;
};

TEST(RequiredLiteral, LongestRunEveryMatchHolds) {
    // The longest run wins, and the first of equals: "error: " ties with "timeout" at 7, while
    // "err: " loses with 5. A repeat ends the run after its first copy, so "xab+cd" gives "xab";
    // an item that may occur zero times is left out, as d is in "abcd?e". In UTF mode a quantifier
    // takes the whole character, both bytes of the two-byte one. Caseless UTF matching also pairs
    // s and k with letters outside ASCII, which cuts "mask" to "ma".
    const Case cases[] = {
        {"error: .*timeout", false, false, "error: "},
        {"err: .*timeout", false, false, "timeout"},
        {"q.-menu", false, false, "-menu"},
        {"abc", false, false, "abc"},
        {"abcd?e", false, false, "abc"},
        {"ab*cdx", false, false, "cdx"},
        {"xab+cd", false, false, "xab"},
        {"ab{0,2}cd", false, false, "cd"},
        {"ab{2}c", false, false, "ab"},
        {"a(bcdef)?gh", false, false, "gh"},
        {"a(?:bcdef)+gh", false, false, "gh"},
        {"[abcdef]xy", false, false, "xy"},
        {"[]abcdef]xy", false, false, "xy"},
        {"[^]ab\\]cd]xy", false, false, "xy"},
        {"\\d+foo\\.bar", false, false, "foo.bar"},
        {"\\x41bcd", false, false, "bcd"},
        {"\\p{Lu}ab", false, false, "ab"},
        {"\\Qa.b*\\Ec", false, false, "a.b*c"},
        {"\\Qa.b\\E*c", false, false, "a."},
        {"x\\Qa*b|\\E", false, false, "xa*b|"},
        {"(x)\\1abc", false, false, "abc"},
        {"^foo$", false, false, "foo"},
        {"a{,3}bc", false, false, "bc"},
        // Nothing under alternation or an inline option.
        {"foo|barbaz", false, false, ""},
        {"foo(a|b)bar", false, false, "foo"},
        {"(?i)foobar", false, false, ""},
        {"foo(?i:bar)", false, false, ""},
        {"(*UTF)foobar", false, false, ""},
        {"(?P<n>x)foobar", false, false, "foobar"},
        {"a*", false, false, ""},
        {".", false, false, ""},
        // Caseless: only what the scan folds as the matcher does.
        {"Error: x", true, false, "Error: x"},
        {"caf\xc3\xa9 ba", true, true, "caf"},
        {"caf\xc3\xa9 bar", false, true, "caf\xc3\xa9 bar"},
        {"mask", true, true, "ma"},
        {"mask", true, false, "mask"},
        {"\xc3\xa9?x", false, true, "x"},
    };
    // EXPECT lets the remaining rows run after a failure, and the message names the row, since
    // they all share one test.
    for (const Case& c : cases)
        EXPECT_EQ(vyk::required_literal(c.expr, c.caseless, c.utf), c.literal)
            << c.expr << " caseless " << c.caseless << " utf " << c.utf;
}

}  // namespace
