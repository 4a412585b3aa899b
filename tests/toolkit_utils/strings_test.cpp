#include "toolkit/strings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The whole buffer, NULs included, so that what lies behind the end shows.
std::string buffer_of(const char* text, std::size_t size) {
    return std::string(text, size);
}

TEST(DeleteCarriage, CutsTheTextAtItsFirstLineEnd) {
    struct Case {
        std::string in;
        std::string text;    // the text as it now reads
        std::string buffer;  // every byte of it, the terminator included
    };
    using namespace std::string_literals;
    const Case cases[] = {
        {"", "", "\0"s},
        {"no line end", "no line end", "no line end\0"s},
        {"line\r\n", "line", "line\0\0\0"s},
        {"first\r\nsecond\r\n", "first", "first\0\0second\0\0\0"s},
        {"a\nb\rc", "a", "a\0b\0c\0"s},
        {"\r\n", "", "\0\0\0"s},
        {"  \t \n", "  \t ", "  \t \0\0"s},
    };
    for (const Case& c : cases) {
        std::string buf = c.in;  // its data() keeps the terminating NUL
        tk::DELETECARRIAGE(buf.data());
        EXPECT_EQ(std::string(buf.c_str()), c.text) << c.in;
        EXPECT_EQ(buffer_of(buf.c_str(), c.in.size() + 1), c.buffer) << c.in;
    }
}

TEST(RmTrail, RemovesTrailingWhiteSpaceOnly) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"", ""},
        {"   ", ""},
        {" \t\n\v\f\r ", ""},
        {"word", "word"},
        {"two words  ", "two words"},
        {"  inner  blanks stay \t\r\n", "  inner  blanks stay"},
        {"line one\r\nline two\r\n", "line one\r\nline two"},
        {"ends in \xFF", "ends in \xFF"},  // high bytes are not white space
        {"x\x08 ", "x\x08"},               // neither are other control codes
        {"x\x0E", "x\x0E"},
    };
    for (const Case& c : cases) {
        std::string buf = c.in;
        char* result = tk::RMTRAIL(buf.data());
        EXPECT_EQ(result, buf.data()) << c.in;
        EXPECT_EQ(std::string(buf.c_str()), c.out) << c.in;
    }
}

TEST(RmTrail, NeverLooksBeforeTheText) {
    // A white-space byte just before the text must stay untouched.
    char buf[] = " \0  ";
    tk::RMTRAIL(buf + 2);
    EXPECT_EQ(buf[0], ' ');
    EXPECT_EQ(buf[2], '\0');
    EXPECT_EQ(tk::RMTRAIL(static_cast<char*>(nullptr)), nullptr);
}

}  // namespace
