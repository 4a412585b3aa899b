// One regular expression compiled for the text on view: UTF-8 text matched
// as characters (an invalid byte matches nothing but itself), code page 437
// byte by byte.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace vyk {

// A line is matched in windows of PATTERN_WINDOW bytes, each starting with
// the last PATTERN_LONGEST characters of the one before: a longer match
// across a window's edge is not found.
constexpr int PATTERN_WINDOW = 64 * 1024;
constexpr int PATTERN_LONGEST = 4096;

struct PatternMatch {
    std::size_t begin = 0, end = 0;
};

class TextPattern {
public:
    // Null when the library is missing or expr is no valid expression.
    static std::unique_ptr<TextPattern> compile(std::string_view expr, bool caseless, bool utf);
    ~TextPattern();
    TextPattern(const TextPattern&) = delete;
    TextPattern& operator=(const TextPattern&) = delete;

    // The first match in text[0, n) starting at or after `from`; line_start
    // and line_end: whether text starts and ends a line, for ^ and $.
    bool find(const unsigned char* text, std::size_t n, std::size_t from, bool line_start, bool line_end,
              PatternMatch* found) const;
    bool holds(const unsigned char* text, std::size_t n, bool line_start, bool line_end) const {
        PatternMatch unused;
        return find(text, n, 0, line_start, line_end, &unused);
    }

    // What every match holds (required_literal.h), in the text's encoding.
    const std::string& literal() const { return literal_; }
    bool caseless() const { return caseless_; }

private:
    TextPattern() = default;
    void* code_ = nullptr;
    void* match_data_ = nullptr;
    std::string literal_;
    bool caseless_ = false;
};

// Whether expr holds a character that an expression treats as more than
// itself: without one it is searched as the plain text it is.
bool has_expression_syntax(std::string_view expr);

}  // namespace vyk
