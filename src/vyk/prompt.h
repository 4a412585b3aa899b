// The one-line text prompt of the viewer's status row.
#pragma once

#include <functional>

namespace vyk {

// Edits the NUL-terminated text in buff (at least max_chars bytes) in place at
// the cursor, in a field of max_chars - 1 columns drawn in the attribute in
// force; on a row too short for that, the field ends before the row's last
// column and shows the part of the text around the cursor. Enter keeps the
// text, Esc empties it. Returns 0.
// A new screen size meanwhile calls repaint, which paints the screen again
// and leaves the cursor where the field now starts; the field follows.
int KBDSTRING(unsigned char* buff, int max_chars, const std::function<void()>& repaint = {});

}  // namespace vyk
