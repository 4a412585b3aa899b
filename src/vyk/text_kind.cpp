/*
 * Tells a file's line end from its first bytes, and how many spaces a tab stores once bytes that
 * show as nothing are left out of its column.
 */
#include "vyk/text_kind.h"

#include <cstring>

#include "vyk/ansi/line_pieces.h"
#include "vyk/ansi/shown_text.h"

namespace vyk {

namespace {

constexpr std::size_t FIRST_BLOCK = 4096;

}  // namespace

int TextKind::line_end_for(const unsigned char* sample, std::size_t n) const {
    if (line_end_rule == LineEndRule::first_block) {
        for (std::size_t i = 0; i < n && i < FIRST_BLOCK && sample[i] != 0; ++i)
            if (sample[i] == '\n') return 10;
        return 13;
    }
    // One line feed anywhere outweighs every carriage return, so CR LF text gives 10. An empty
    // sample gives 10 here, but 13 under first_block.
    if (std::memchr(sample, '\n', n) != nullptr) return 10;
    return std::memchr(sample, '\r', n) != nullptr ? 13 : 10;
}

int TextKind::tab_spaces_after(const unsigned char* stored, std::size_t n, std::int64_t column) const {
    if (!escapes_style || !ansi::has_styling(stored, n)) return tab_spaces(column + static_cast<std::int64_t>(n));
    // The encoding does not matter here: a column counts a byte, as plain text's do.
    static ansi::ShownText shown;
    ansi::read_shown_text(stored, n, ansi::Encoding::cp437, shown);
    return tab_spaces(column + static_cast<std::int64_t>(shown.text.size()));
}

}  // namespace vyk
