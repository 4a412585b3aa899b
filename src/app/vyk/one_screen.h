// -F, --quit-if-one-screen: a text whose rows fit the pager's text window
// is printed as the pager would show it and the program ends, before the
// terminal is taken; a longer one is paged, what was read of a pipe first.
#pragma once

#include <string>

#include "names.h"

namespace vykapp {

// Prints the source and answers true when its rows fit a text window of
// `rows` by `cols` (tabs expanded to stops of tab_stop; colour sequences
// take no columns and are passed through); else false, with what was read
// of a stream in *already_read. A pipe is read until its end or a screenful.
bool print_if_one_screen(Source& source, int rows, int cols, int tab_stop, std::string* already_read);

// The text window of the terminal on standard output: its size less the
// title and status rows; false when it has no size to tell.
bool text_window_of_terminal(int* rows, int* cols);

}  // namespace vykapp
