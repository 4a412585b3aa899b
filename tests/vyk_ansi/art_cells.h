// ANSI art interpreted whole, its rows kept for the tests to read.
#pragma once

#include <string>
#include <vector>

#include "vyk/ansi/art.h"

namespace ansi_test {

using Rows = std::vector<std::vector<vyk::ansi::ArtCell>>;

// Bytes fed `piece` at a time (0: all at once).
inline Rows interpret(const std::string& art, vyk::ansi::ArtOptions options = {}, std::size_t piece = 0) {
    Rows rows;
    vyk::ansi::ArtInterpreter in(options, [&](std::uint64_t index, const vyk::ansi::ArtCell* cells) {
        if (index != rows.size()) throw std::logic_error("a row out of order");
        rows.emplace_back(cells, cells + options.width);
    });
    const auto* s = reinterpret_cast<const unsigned char*>(art.data());
    const std::size_t step = piece == 0 ? art.size() : piece;
    for (std::size_t at = 0; at < art.size(); at += step) in.feed(s + at, std::min(step, art.size() - at));
    in.finish();
    return rows;
}

// A row's glyphs, the blanks at its end taken off.
inline std::string text_of(const std::vector<vyk::ansi::ArtCell>& row) {
    std::string t;
    for (const auto& c : row) t += static_cast<char>(c.glyph);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

inline std::vector<std::string> texts(const Rows& rows) {
    std::vector<std::string> t;
    for (const auto& r : rows) t.push_back(text_of(r));
    return t;
}

}  // namespace ansi_test
