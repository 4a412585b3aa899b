// The help screen's text laid out for a screen too small for the 80-column
// help: each entry wrapped to the width, and the lines in pages of the
// window's height, each page ending with the line that asks for a key.
#pragma once

#include <string>
#include <vector>

namespace vyk {

struct HelpPages {
    std::vector<std::string> body;   // every entry but the last, wrapped
    std::vector<std::string> press;  // "Press a key to continue..." wrapped
    int per_page = 1;                // lines of the body a page holds

    int count() const;
    // The lines of the body that page shows.
    std::vector<std::string> page(int number) const;
};

// The help for lines of width columns, in pages of height rows (at least 2).
HelpPages lay_out_help(int width, int height);

}  // namespace vyk
