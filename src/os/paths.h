// Host paths as strings, and what kind of file one names.
#pragma once

#include <string>
#include <string_view>

namespace os {

// "dir/name" ("name" when dir is empty); the last component; and everything
// before it ("" when there is nothing before it).
std::string join(const std::string& dir, std::string_view name);
std::string base_name(const std::string& path);
std::string parent_dir(const std::string& path);

// path without the slashes that end it; "/" stays "/".
std::string without_trailing_slashes(std::string path);

// What stat tells of path, links followed; false when it cannot tell.
bool is_directory(const std::string& path);
bool is_regular_file(const std::string& path);

}  // namespace os
