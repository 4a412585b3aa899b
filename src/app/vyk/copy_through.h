// vyk with its output going to a pipe or a file pages nothing: it copies what
// it was given through, as a pager in a pipeline does.
#pragma once

#include <vector>

#include "names.h"

namespace vykapp {

// Standard output is a pipe or a regular file, and no console was asked for
// (QX_CONSOLE, or a key script in QX_KEYS).
bool copies_through();

// Writes each source to standard output in order; 0, or 1 after saying on
// standard error what could not be read or written.
int copy_through(const std::vector<Source>& sources);

}  // namespace vykapp
