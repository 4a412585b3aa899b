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

    // Matching many whole lines at once (block_reading.h): whether it may,
    // and the first match in text[0, n) starting in [from, to), with ^ and $
    // at each line feed (a CR before it part of the end); line_end: whether
    // text ends a line. 1 for a match, 0 for none, -1 when the matcher gave
    // up (a match limit).
    bool matches_blocks() const { return block_data_ != nullptr; }
    int find_in_block(const unsigned char* text, std::size_t n, std::size_t from, std::size_t to, bool line_end,
                      PatternMatch* found) const;
    // Whether a match may take a space (block_reading.h).
    bool may_take_space() const { return may_take_space_; }

    // What every match holds (required_literal.h), in the text's encoding.
    const std::string& literal() const { return literal_; }
    bool caseless() const { return caseless_; }

private:
    TextPattern() = default;
    void* code_ = nullptr;
    void* match_data_ = nullptr;
    void* block_code_ = nullptr;
    void* block_data_ = nullptr;
    bool may_take_space_ = true;
    std::string literal_;
    bool caseless_ = false;
};

// Whether expr holds a character that an expression treats as more than
// itself: without one it is searched as the plain text it is.
bool has_expression_syntax(std::string_view expr);

}  // namespace vyk
