// What the names on vyk's command line stand for: a file that exists is
// viewed as it is; only a name that names no file is looked up as the viewer
// looks up DOS names (any case, '\', wildcards).
#pragma once

#include <string>
#include <vector>

#include "vyk/state.h"

namespace vykapp {

struct NamedFiles {
    std::vector<vyk::named_file> files;
    // One line for each name that gave nothing to view ("vyk: ..." included).
    std::vector<std::string> problems;
};

NamedFiles resolve_names(const std::vector<std::string>& names);

}  // namespace vykapp
