// ANSI art in the pager: the file's bytes become a grid of rows through the
// art reader (vyk/ansi/art.h), in place of lines. Where the viewer moves or
// paints, it asks art_on_view() once and hands the work here; the title row,
// the status row, the keys and the find command stay the text's.
#pragma once

#include "vyk/state.h"

namespace vyk {

// Takes the file just opened (FH) as art when the pager is asked to (--art),
// its name ends in .ans, or its SAUCE record says it is character art; else
// the file is text. named is the pager's file; the loader's viewer has none
// and never shows art.
void take_art(const NamedFile* named);
bool art_on_view();
// The file on view is no longer art: the screen's blink comes back.
void drop_art();

// SHOWFILE on art: the paging keys move by rows of the grid (the text
// window's rows), Left and Right shift over art wider than the screen, a
// search hit is centred; then the window is painted.
void ART_SHOWFILE();
// The window painted again at the screen's geometry, the top row kept.
void repaint_art();

}  // namespace vyk
