// Making another directory the current one (the disk) while the host paths
// the environment names keep naming the same files.
#pragma once

#include <string>

namespace app {

// Changes to dir; relative paths in the loader's settings are made absolute
// against the directory left. False with errno set when dir cannot be entered.
bool enter_directory(const std::string& dir);

}  // namespace app
