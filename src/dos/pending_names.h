// The hidden names a pending file may have in its folder, and the clearing of
// those whose writer is gone.
#pragma once

#include <string>
#include <string_view>

namespace dos {

// ".qx-copy-" and six letters or digits, fresh at each call.
std::string new_pending_name();
bool is_pending_name(std::string_view name);

// True when name in the folder is the file open as fd.
bool names_file(int dir, const std::string& name, int fd);

// Removes from the folder every pending file that no live writer holds locked.
void remove_abandoned(int dir);

}  // namespace dos
