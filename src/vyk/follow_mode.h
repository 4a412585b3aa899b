// The pager's follow mode, as tail -f: the window stays at the end of the
// file and shows what is added as it comes, a file rotated away or cut
// short under its name is followed, input from a pipe is read as it comes;
// a key ends it, and does nothing else.
#pragma once

namespace vyk {

// Follows until a key; nothing in the loader's viewer.
void FOLLOW();

}  // namespace vyk
