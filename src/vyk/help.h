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

// The pager's help: every key it knows, a window of them at a time when
// they do not fit (Space, PgDn, Down or Enter on, PgUp, Up or b back, any
// other key, or the last page's, closes), then the screen put back.
inline constexpr const char* PAGER_HELP[] = {
    "vyk: the keys of the pager (a count is the digits typed before a key)",
    "",
    "Down  j  e  Ctrl+E  Ctrl+N     a line forward (a count: so many lines)",
    "Up  k  y  Ctrl+Y  Ctrl+K  Ctrl+P   a line back (a count: so many)",
    "Wheel                          three lines back or on (a terminal: --mouse)",
    "PgDn  Space  Enter             a screen forward",
    "z  Ctrl+F  Ctrl+V              a screen forward (a count: so many lines)",
    "PgUp                           a screen back",
    "b  Ctrl+B                      a screen back (a count: so many lines)",
    "d  Ctrl+D                      half a screen forward (a count sets it)",
    "u  Ctrl+U                      half a screen back (a count sets it)",
    "Home  g  <                     the start (a count: that line)",
    "End                            the end, the last row left blank",
    "G  >                           the end on the last row (a count: that line)",
    "%                              a count per cent into the file",
    "Left  Right                    five columns sideways (lines not wrapped)",
    "Ctrl+Left  Ctrl+Right          half a screen sideways",
    "Ctrl+Home  Ctrl+End            the lines' start, the longest one's end",
    "W                              wrap long lines, or cut them",
    "/TEXT                          search forward from the top line",
    "\\TEXT                          search backward from the line above it",
    "/^x.*y$  \\(a|b)                TEXT with ^ $ . * [ |: a regular expression",
    "n  N                           the last search again, that way / the other",
    "F  S                           find any case / exact case, the hit centred",
    "A                              find again",
    ":n  :p  P                      the next / the previous file",
    ":x                             the first file",
    ":e NAME                        view another file",
    "=  Ctrl+G                      the file's name and the position",
    "r  Ctrl+R  Ctrl+L              paint the screen again",
    "?  F1  h  H                    this help",
    "q  Q  x  X  Esc  :q            quit",
    "",
    "gzip, xz, zstd and bzip2 data is shown decoded (--no-decompress: as it is)",
};

void PAGER_HELP_SCREEN();

}  // namespace vyk
