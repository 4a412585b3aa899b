// The SAUCE record that ANSI art carries at its end: 128 bytes starting
// "SAUCE00", an optional block of comment lines before it ("COMNT" and 64
// bytes a line), and a Ctrl+Z before those that ends the art for DOS's TYPE.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vyk::ansi {

constexpr std::size_t SAUCE_SIZE = 128;
constexpr std::size_t COMMENT_LINE = 64;
// The most of a file's end a record and its comments take.
constexpr std::size_t SAUCE_TAIL_MAX = SAUCE_SIZE + 5 + COMMENT_LINE * 255;

enum class LetterSpacing { unspecified, eight, nine };

struct Sauce {
    // Text fields as written (code page 437), the padding taken off.
    std::string title, author, group, date, font;
    std::vector<std::string> comments;
    std::uint32_t file_size;
    std::uint8_t data_type, file_type, flags;
    std::uint16_t info[4];  // TInfo1-4: their meaning is the data type's
    // Where the file's own content ends: at the Ctrl+Z before the comments
    // or the record (or at them, when there is no Ctrl+Z).
    std::uint64_t content_end;

    bool is_character() const { return data_type == 1; }
    // The width in characters the art is drawn for; 0 when the record gives none.
    int width() const;
    // Bright backgrounds in place of blink.
    bool ice_colours() const { return (flags & 1) != 0; }
    LetterSpacing letter_spacing() const;
};

// The record at the end of a file of file_size bytes whose last tail_n bytes
// are tail (all of them, or at least SAUCE_TAIL_MAX). None when the file does
// not end in one.
std::optional<Sauce> read_sauce(const unsigned char* tail, std::size_t tail_n, std::uint64_t file_size);

}  // namespace vyk::ansi
