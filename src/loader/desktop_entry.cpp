/*
 * Escapes text in two layers: exec_argument quotes for the Exec line, then desktop_value escapes
 * that result for the file. A backslash in an argument thus ends up as four.
 */
#include "loader/desktop_entry.h"

namespace qx {

std::optional<std::string> desktop_value(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
        if (c == '\\') out += '\\';
        if (c == ' ' && out.empty()) {
            out += "\\s";
            continue;
        }
        out += c;
    }
    return out;
}

std::string exec_argument(std::string_view argument) {
    constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";
    constexpr std::string_view escaped_in_quotes = "\"`$\\";
    // An empty argument becomes a pair of quotes, or it would vanish from the line.
    const bool quote =
        argument.empty() || argument.find_first_of(reserved) != std::string_view::npos;
    std::string out = quote ? "\"" : "";
    for (const char c : argument) {
        if (c == '%') out += '%';
        else if (quote && escaped_in_quotes.find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    if (quote) out += '"';
    return out;
}

}  // namespace qx
