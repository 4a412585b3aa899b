// The viewer's help screen, drawn over the text window and taken away again.
#pragma once

#include <array>

#include "vyk/state.h"

namespace vyk {

constexpr int HELP_LINES = 16;
constexpr int HELP_WIDTH = 76;
using HelpLine = std::array<char, HELP_WIDTH + 1>;

namespace help_detail {

struct Entry {
    int lead;
    const char* text;
};

constexpr std::array<Entry, HELP_LINES> ENTRIES{{
    {38, "VYK"},
    {36, "Vykoran"},
    {0, ""},
    {0, "Keys:"},
    {0, ""},
    {20, "HOME                 -  Top of file."},
    {20, "END                  -  Bottom of file."},
    {20, "PGUP                 -  Up a screenfull."},
    {20, "PGDN / Space / Enter -  Next screenfull."},
    {20, "F                    -  Find text."},
    {20, "S                    -  Search text (case sensitive)"},
    {20, "A                    -  Find / Search Again."},
    {20, "ESC / Q / X          -  Quit VYK and return to Menu"},
    {0, ""},
    {0, ""},
    {27, "Press a key to continue..."},
}};

// Each line padded with spaces to exactly HELP_WIDTH characters.
constexpr std::array<HelpLine, HELP_LINES> build() {
    std::array<HelpLine, HELP_LINES> lines{};
    for (int k = 0; k < HELP_LINES; ++k) {
        HelpLine& line = lines[k];
        for (char& c : line) c = ' ';
        int at = ENTRIES[k].lead;
        for (const char* p = ENTRIES[k].text; *p && at < HELP_WIDTH; ++p) line[at++] = *p;
        line[HELP_WIDTH] = '\0';
    }
    return lines;
}

}  // namespace help_detail

inline constexpr std::array<HelpLine, HELP_LINES> HELP = help_detail::build();

// Shows HELP over the text window until a key is pressed (the key is only
// consumed), then puts back the screen cells and the cursor. A screen too
// small for HELP shows it wrapped to its width, a page a key.
void HELP_SCREEN();

}  // namespace vyk
