// The one-line field editor: edits a text in place on the screen until Enter.
#pragma once

namespace edit {

// The working copy's size, which bounds a field's capacity.
constexpr int TEMP_SIZE = 500;
constexpr int MAX_FIELD = TEMP_SIZE - 1;

// Edits s (NUL-terminated, room for maxlen + 1 bytes) in a field of maxlen
// places at column x of row y of the current window, in the current attribute,
// and returns the edited length once Enter is pressed. password_mode shows "*"
// and allows only typing, Backspace, Esc and Ctrl+Home; makeupr stores typed
// a-z upper-case. A null s starts empty and receives nothing. A maxlen above
// MAX_FIELD, or a field that would run past its window row, is cut to fit.
int EDITGETS(int x, int y, unsigned char* s, int maxlen, unsigned char password_mode,
             unsigned char makeupr);

}  // namespace edit
