/*
 * Reads the record backwards from the end of a file. read_sauce checks the record's mark, copies
 * its fields, then steps `before` back over the comments and one Ctrl+Z to find where the content
 * ends. The width and letter spacing are worked out on request from the stored raw fields.
 */
#include "vyk/ansi/sauce.h"

#include <cstring>

namespace vyk::ansi {

namespace {

constexpr unsigned char CTRL_Z = 0x1A;

// The record's fields: offset and length.
struct Field {
    std::size_t at, length;
};
// The fields follow the 7-byte mark without gaps, each starting where the last ends, up to 106 +
// 22 = 128, which is SAUCE_SIZE.
constexpr Field TITLE{7, 35}, AUTHOR{42, 20}, GROUP{62, 20}, DATE{82, 8}, FILE_SIZE{90, 4}, DATA_TYPE{94, 1},
    FILE_TYPE{95, 1}, TINFO{96, 8}, COMMENTS{104, 1}, FLAGS{105, 1}, FONT{106, 22};

std::string text_of(const unsigned char* s, std::size_t n) {
    std::string t(reinterpret_cast<const char*>(s), n);
    // Written padded with blanks; some programs pad with NULs.
    const std::size_t nul = t.find('\0');
    // Cutting at the first NUL comes before the blanks are taken off, so blanks in front of a NUL
    // go too.
    if (nul != std::string::npos) t.resize(nul);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

std::string field_text(const unsigned char* record, Field f) { return text_of(record + f.at, f.length); }

std::uint16_t le16(const unsigned char* s) { return static_cast<std::uint16_t>(s[0] | s[1] << 8); }

// The data types whose first TInfo is a width: character art (ASCII, ANSi,
// ANSiMation, PCBoard, Avatar, TundraDraw).
bool type_has_width(std::uint8_t file_type) {
    return file_type <= 2 || file_type == 4 || file_type == 5 || file_type == 8;
}

}  // namespace

// info[0] means a width only for these types, so for others 0 is given rather than a number of
// another meaning.
int Sauce::width() const { return is_character() && type_has_width(file_type) ? info[0] : 0; }

LetterSpacing Sauce::letter_spacing() const {
    // Bits 1 and 2 hold the spacing, bit 0 being ice_colours: flags of 5 give 2, nine. A value of
    // 3 counts as unspecified.
    switch (flags >> 1 & 3) {
        case 1: return LetterSpacing::eight;
        case 2: return LetterSpacing::nine;
        default: return LetterSpacing::unspecified;
    }
}

std::optional<Sauce> read_sauce(const unsigned char* tail, std::size_t tail_n, std::uint64_t file_size) {
    // The second test also keeps the subtraction for content_end from going below zero.
    if (tail_n < SAUCE_SIZE || tail_n > file_size) return std::nullopt;
    const unsigned char* record = tail + tail_n - SAUCE_SIZE;
    if (std::memcmp(record, "SAUCE00", 7) != 0) return std::nullopt;
    Sauce s;
    s.title = field_text(record, TITLE);
    s.author = field_text(record, AUTHOR);
    s.group = field_text(record, GROUP);
    s.date = field_text(record, DATE);
    s.font = field_text(record, FONT);
    // The top byte is made unsigned before its shift, since 0x80 or more shifted by 24 would not
    // fit an int.
    s.file_size = static_cast<std::uint32_t>(record[FILE_SIZE.at] | record[FILE_SIZE.at + 1] << 8 |
                                             record[FILE_SIZE.at + 2] << 16 |
                                             static_cast<std::uint32_t>(record[FILE_SIZE.at + 3]) << 24);
    s.data_type = record[DATA_TYPE.at];
    s.file_type = record[FILE_TYPE.at];
    s.flags = record[FLAGS.at];
    for (std::size_t i = 0; i < 4; ++i) s.info[i] = le16(record + TINFO.at + 2 * i);

    // The comments count only when their block is where the count says.
    std::size_t before = tail_n - SAUCE_SIZE;
    const std::size_t lines = record[COMMENTS.at];
    const std::size_t block = 5 + COMMENT_LINE * lines;
    // The size is compared first, so that the mark is not looked for before the tail's start. Two
    // lines need 5 + 64 * 2 = 133 bytes. When either test fails, `before` stays at the record and
    // the comments stay empty.
    if (lines > 0 && before >= block && std::memcmp(tail + before - block, "COMNT", 5) == 0) {
        for (std::size_t i = 0; i < lines; ++i)
            s.comments.push_back(text_of(tail + before - block + 5 + COMMENT_LINE * i, COMMENT_LINE));
        before -= block;
    }
    if (before > 0 && tail[before - 1] == CTRL_Z) --before;
    // Counted from the file's end, as tail may be only its last part: a file of 5000 bytes with a
    // record and a Ctrl+Z loses 129 and gives 4871.
    s.content_end = file_size - (tail_n - before);
    return s;
}

}  // namespace vyk::ansi
