/*
 * Takes a terminal colour down to a PC one by two routes. Indexes below 16 are only reordered,
 * while the cube and greys become RGB through indexed_rgb and then go to the search in
 * nearest_pc_colour. That search runs once for each index, its answers kept in a table.
 */
#include "vyk/ansi/colour.h"

#include <array>
#include <cstdint>

namespace vyk::ansi {

namespace {

// Bits 0 and 2 change places: 1 becomes 4 and 6 becomes 3, while 0, 2, 5 and 7 stay.
constexpr std::array<int, 8> PC_OF_ANSI{0, 4, 2, 6, 1, 5, 3, 7};

// The RGB of an indexed colour past 15: a 6x6x6 cube from 16, then 24 greys.
con::Rgb indexed_rgb(int index) {
    if (index >= 232) {
        const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
        return {grey, grey, grey};
    }
    const int cube = index - 16;
    const auto level = [](int step) { return static_cast<std::uint8_t>(step == 0 ? 0 : 55 + 40 * step); };
    return {level(cube / 36), level(cube / 6 % 6), level(cube % 6)};
}

}  // namespace

int pc_colour_of_ansi(int ansi) { return PC_OF_ANSI[static_cast<std::size_t>(ansi & 7)]; }

int nearest_pc_colour(con::Rgb rgb) {
    int best = 0;
    long best_distance = -1;
    for (int c = 0; c < 16; ++c) {
        const con::Rgb v = con::vga_rgb(c);
        const long dr = rgb.r - v.r, dg = rgb.g - v.g, db = rgb.b - v.b;
        const long distance = dr * dr + dg * dg + db * db;
        if (best_distance < 0 || distance < best_distance) {
            best = c;
            best_distance = distance;
        }
    }
    return best;
}

int pc_colour_of_index(int index) {
    if (index < 0 || index > 255) return -1;
    // The lookup masks bit 3 off, so the brightness is put back: 9 gives 4 | 8 = 12.
    if (index < 16) return pc_colour_of_ansi(index) | (index & 8);
    // Filled on the first call that gets here; entries 0 to 15 stay zero, unread after the return
    // above.
    static const auto table = [] {
        std::array<std::uint8_t, 256> t{};
        for (int i = 16; i < 256; ++i) t[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(nearest_pc_colour(indexed_rgb(i)));
        return t;
    }();
    return table[static_cast<std::size_t>(index)];
}

}  // namespace vyk::ansi
