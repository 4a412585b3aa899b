#include "vyk/help_layout.h"

#include <algorithm>
#include <string_view>

#include "vyk/help.h"

namespace vyk {

namespace {

// Where a key's line parts the key from what the key does.
constexpr std::string_view KEY_SEPARATOR = " -  ";

// text in lines of width columns, broken between words; the first line
// starts after indent blanks, the others after hang blanks. A word longer
// than a line is cut where the line ends.
void wrap(std::string_view text, int width, int indent, int hang, std::vector<std::string>* out) {
    std::string line(static_cast<std::size_t>(indent), ' ');
    bool line_has_word = false;
    const auto flush = [&] {
        out->push_back(line);
        line.assign(static_cast<std::size_t>(hang), ' ');
        line_has_word = false;
    };
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        std::size_t end = text.find(' ', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view word = text.substr(at, end - at);
        at = end;
        const std::size_t room = static_cast<std::size_t>(width);
        if (line_has_word && line.size() + 1 + word.size() > room) flush();
        if (line_has_word) line += ' ';
        while (line.size() + word.size() > room && line.size() < room) {
            const std::size_t part = room - line.size();
            line += word.substr(0, part);
            word.remove_prefix(part);
            flush();
        }
        line += word;
        line_has_word = true;
    }
    if (line_has_word) out->push_back(line);
}

void centre(std::string_view text, int width, std::vector<std::string>* out) {
    const int length = static_cast<int>(text.size());
    if (length > width) return wrap(text, width, 0, 0, out);
    out->push_back(std::string(static_cast<std::size_t>((width - length) / 2), ' ') + std::string(text));
}

// Whether every key's line fits width as the 80-column help has it.
bool key_lines_fit(int width) {
    for (const help_detail::Entry& entry : help_detail::ENTRIES) {
        const std::string_view text = entry.text;
        if (text.find(KEY_SEPARATOR) != std::string_view::npos && static_cast<int>(text.size()) > width) return false;
    }
    return true;
}

// A key's line as the 80-column help has it (the key in a column of its own,
// what it does after the dash) when all of them fit, else the key, the dash
// and what the key does run on, wrapped.
void key_line(std::string_view text, bool aligned, int width, std::vector<std::string>* out) {
    if (aligned) {
        out->emplace_back(text);
        return;
    }
    const std::size_t dash = text.find(KEY_SEPARATOR);
    std::string_view key = text.substr(0, dash);
    while (key.ends_with(' ')) key.remove_suffix(1);
    const std::string_view what = text.substr(dash + KEY_SEPARATOR.size());
    wrap(std::string(key) + " - " + std::string(what), width, 0, 4, out);
}

void lay_out_entry(const help_detail::Entry& entry, int width, std::vector<std::string>* out) {
    const std::string_view text = entry.text;
    if (text.empty()) {
        out->emplace_back();
    } else if (text.find(KEY_SEPARATOR) != std::string_view::npos) {
        key_line(text, key_lines_fit(width), width, out);
    } else if (entry.lead > 0) {
        centre(text, width, out);
    } else {
        wrap(text, width, 0, 0, out);
    }
}

}  // namespace

int HelpPages::count() const {
    const int lines = static_cast<int>(body.size());
    return std::max(1, (lines + per_page - 1) / per_page);
}

std::vector<std::string> HelpPages::page(int number) const {
    const auto from = std::min(body.size(), static_cast<std::size_t>(number * per_page));
    const auto to = std::min(body.size(), from + static_cast<std::size_t>(per_page));
    return {body.begin() + static_cast<std::ptrdiff_t>(from), body.begin() + static_cast<std::ptrdiff_t>(to)};
}

HelpPages lay_out_help(int width, int height) {
    HelpPages pages;
    const auto& entries = help_detail::ENTRIES;
    for (std::size_t k = 0; k + 1 < entries.size(); ++k) lay_out_entry(entries[k], width, &pages.body);
    lay_out_entry(entries.back(), width, &pages.press);
    // The body keeps at least a line a page; the request for a key keeps its start.
    pages.press.resize(std::min(pages.press.size(), static_cast<std::size_t>(std::max(1, height - 1))));
    pages.per_page = std::max(1, height - static_cast<int>(pages.press.size()));
    // Over several pages, blank lines would only take rows from the text.
    if (static_cast<int>(pages.body.size()) > pages.per_page) std::erase(pages.body, std::string());
    return pages;
}

}  // namespace vyk
