/*
 * Writes a screen as plain text in sections of fixed order, each under a line starting with #.
 * screen_record takes its character rows from screen_text and adds the rest itself. Rows and
 * columns count from 1 in both.
 */
#include "screen_record_format.h"

#include <cstdio>
#include <sstream>

#include "cp437.h"

namespace con {

std::string screen_text(const Screen& screen) {
    std::string out;
    for (int y = 1; y <= screen.rows; ++y) {
        for (int x = 1; x <= screen.cols; ++x) out += cp437_utf8(screen.at(x, y).ch);
        out += '\n';
    }
    return out;
}

std::string screen_record(const Screen& screen, const std::vector<Tone>& tones,
                          const std::vector<std::string>& commands) {
    std::ostringstream out;
    out << "# size " << screen.cols << ' ' << screen.rows << '\n';
    // This line and the next appear only when the screen departs from the default, so a reader
    // must take their absence as a value.
    if (screen.bright_backgrounds) out << "# ice\n";
    if (screen.letter_width != LETTER_WIDTH_NINE) out << "# letters " << screen.letter_width << '\n';
    out << "# screen\n" << screen_text(screen) << "# attributes\n";
    // Two digits and the terminating null; an attribute of 7 is written as 07, which keeps the
    // columns aligned without separators.
    char hex[3];
    for (int y = 1; y <= screen.rows; ++y) {
        for (int x = 1; x <= screen.cols; ++x) {
            std::snprintf(hex, sizeof hex, "%02X", screen.at(x, y).attr);
            out << hex;
        }
        out << '\n';
    }
    char shape[8];
    std::snprintf(shape, sizeof shape, "%04X", screen.cursor_shape);
    out << "# cursor\n" << screen.cur_x << ' ' << screen.cur_y << ' ' << shape << '\n';
    out << "# tones\n";
    for (const Tone& t : tones) out << t.hz << ' ' << t.ms << '\n';
    out << "# commands\n";
    for (const std::string& c : commands) out << c << '\n';
    out << "# end\n";
    return out.str();
}

}  // namespace con
