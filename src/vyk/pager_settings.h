// What the pager is asked on its command line and in VYK beyond the
// viewer's own keys: where to start, whether to follow, how a search treats
// case. The loader's viewer never reads them.
#pragma once

#include <cstdint>
#include <string>

namespace vyk {

struct PagerSettings {
    // A text whose rows fit the text window is printed and the program ends.
    bool quit_if_one_screen = false;
    // How the pager's own searches treat case: as typed; ignored when the
    // text has no capital letter; always ignored.
    enum class SearchCase { match, smart, ignore } search_case = SearchCase::match;
    // Control sequences passed on raw: accepted, as the pager already shows
    // colours.
    bool raw_control = false;
    // Every file shown as ANSI art, whatever its name and its SAUCE record say.
    bool art = false;
    // Where the first screen stands. Following starts at the end.
    enum class Start { top, line, end, search } start = Start::top;
    std::int64_t start_line = 0;  // with Start::line, from 1
    std::string start_search;     // with Start::search
    bool follow = false;
    // Input whose first bytes say it is compressed is shown decoded.
    bool decompress = true;
    // The terminal reports the mouse, for the wheel (a window always does).
    bool mouse = false;
};

extern PagerSettings PAGER_SETTINGS;

}  // namespace vyk
