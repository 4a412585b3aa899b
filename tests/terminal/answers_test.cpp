/*
 * Checks how a terminal's replies are picked out of its raw input and how the questions that
 * prompt them are built. The device attributes are asked for last, so their reply marks the end:
 * until it is found, complete stays false.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/terminal/answers.h"

namespace {

using con::term::scan_answers;

TEST(TerminalAnswers, ReadTheProtocolAndTheCursorStyleUpToTheAttributes) {
    struct Case {
        const char* name;
        std::string bytes;
        bool complete, protocol;
        int style;
        std::string other;
    };
    // Style -1 means none was reported, which differs from 0, a reported default. Bytes that are
    // no reply come back in order through other: in "\x1b[?64cc" the first c ends the reply and
    // the second is a typed key.
    const Case cases[] = {
        {"both answered", "\x1b[?0u\x1bP1$r6 q\x1b\\\x1b[?62;22c", true, true, 6, ""},
        {"only the attributes", "\x1b[?1;2c", true, false, -1, ""},
        {"no valid request", "\x1bP0$r\x1b\\\x1b[?64c", true, false, -1, ""},
        {"0 is the terminal's default", "\x1bP1$r0 q\x1b\\\x1b[?64c", true, false, 0, ""},
        {"another setting's report", "\x1bP1$r0m\x1b\\\x1b[?64c", true, false, -1, ""},
        {"keys typed around", "a\x1bP1$r4 q\x1b\\b\x1b[?64cc", true, false, 4, "abc"},
        {"the attributes not yet come", "\x1bP1$r3 q\x1b\\", false, false, 3, ""},
        {"a report cut short is not one", "\x1bP1$r3 q", false, false, -1, "\x1bP1$r3 q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto a = scan_answers(c.bytes);
        EXPECT_EQ(a.complete, c.complete);
        EXPECT_EQ(a.has_protocol, c.protocol);
        EXPECT_EQ(a.cursor_style, c.style);
        EXPECT_EQ(a.other, c.other);
    }
}

TEST(TerminalAnswers, TheCursorIsAskedOnlyWhenWanted) {
    EXPECT_EQ(con::term::terminal_questions(true), "\x1b[?u\x1bP$q q\x1b\\\x1b[c");
    EXPECT_EQ(con::term::terminal_questions(false), "\x1b[?u\x1b[c");
}

}  // namespace
