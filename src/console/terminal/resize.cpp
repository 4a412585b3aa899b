/*
 * Decides whether a terminal is large enough and builds what is shown or sent when it is not.
 * size_notice composes the paragraph and wraps it through add_wrapped; size_notice_bytes then
 * places those lines on the screen. Nothing here writes to the terminal: callers get strings back.
 */
#include "resize.h"

#include <algorithm>
#include <sstream>

#include "console/console.h"

namespace con::term {

bool screen_fits(TermSize size, ScreenSize least) { return size.rows >= least.rows && size.columns >= least.cols; }

std::string grow_line(TermSize size) {
    const std::string line = "Please make the terminal larger.";
    return line.substr(0, static_cast<std::size_t>(std::max(size.columns, 0)));
}

TermSize fitting_size(TermSize size) {
    // Each dimension grows by itself: 30 rows by 70 columns becomes 30 by 80.
    return {std::max(size.rows, SCREEN_ROWS), std::max(size.columns, SCREEN_COLS)};
}

std::string size_request(TermSize size) {
    return "\x1b[8;" + std::to_string(size.rows) + ";" + std::to_string(size.columns) + "t";
}

namespace {

// text in lines no wider than width, a word cut only where it is wider.
void add_wrapped(const std::string& text, std::size_t width, std::vector<std::string>* lines) {
    // width must be at least 1, or the cutting loop below would never shorten the word.
    std::istringstream words(text);
    std::string word, line;
    while (words >> word) {
        while (word.size() > width) {  // only a very narrow terminal cuts words
            // The line so far goes out first, to keep the words in order.
            if (!line.empty()) lines->push_back(line), line.clear();
            lines->push_back(word.substr(0, width));
            // At width 4, "terminal" gives the line "term" and leaves "inal" to be placed as an
            // ordinary word.
            word.erase(0, width);
        }
        if (word.empty()) continue;
        // The 1 is the space that would join the word to the line.
        if (!line.empty() && line.size() + 1 + word.size() > width) lines->push_back(line), line.clear();
        if (!line.empty()) line += ' ';
        line += word;
    }
    if (!line.empty()) lines->push_back(line);
}

}  // namespace

std::vector<std::string> size_notice(TermSize size, const NoticeKeys& keys) {
    std::ostringstream text;
    text << "This program needs a terminal of at least " << SCREEN_COLS << " columns by " << SCREEN_ROWS
         << " rows; this one is " << size.columns << " by " << size.rows << ". Please make the terminal larger";
    if (keys.window) text << ", or press W for a window";
    if (keys.leave) text << ", or press Esc, q or x to leave";
    text << '.';
    // A width of zero or less becomes 1, which add_wrapped needs to finish.
    const std::size_t width = size.columns > 0 ? static_cast<std::size_t>(size.columns) : 1;
    std::vector<std::string> lines;
    add_wrapped(text.str(), width, &lines);
    // A separate call, so the reason starts on a new line.
    if (!keys.window_refused.empty()) add_wrapped(keys.window_refused, width, &lines);
    return lines;
}

std::string size_notice_bytes(TermSize size, std::string (*address)(int row, int column),
                              const NoticeKeys& keys) {
    const std::vector<std::string> lines = size_notice(size, keys);
    std::string out;
    // Lines below the last row are dropped, so a short terminal shows only the beginning.
    for (std::size_t i = 0; i < lines.size() && static_cast<int>(i) < size.rows; ++i)
        out += address(static_cast<int>(i), 0) + lines[i];
    return out;
}

}  // namespace con::term
