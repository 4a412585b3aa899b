// What the names on vyk's command line stand for: a file that exists is
// viewed as it is; only a name that names no file is looked up as the viewer
// looks up DOS names (any case, '\', wildcards).
#pragma once

#include <string>
#include <vector>

#include "vyk/state.h"

namespace vykapp {

// A file to view, or input that arrives over time (standard input, a pipe,
// a FIFO, a device) or a compressed file, open in stream_fd until it is
// spooled or copied.
struct Source {
    vyk::NamedFile file;
    int stream_fd = -1;
};

struct NamedFiles {
    std::vector<Source> files;
    // One line for each name that gave nothing to view (without the program's name).
    std::vector<std::string> problems;
};

// "-" is standard input, shown as STANDARD_INPUT.
inline const char* const STANDARD_INPUT = "(standard input)";
NamedFiles resolve_names(const std::vector<std::string>& names);

}  // namespace vykapp
