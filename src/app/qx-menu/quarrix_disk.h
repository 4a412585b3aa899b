// Whether the disk is the game's: on a folder or image that holds neither its
// README nor its program, the menu would run empty-handed.
#pragma once

#include <string>

namespace app {

// "" when the disk (the current directory, or the image made the disk) holds
// README.DOC or QUARRX\QUARRX.EXE, in any case; else why it is no Quarrix
// disk and how to name one, in one line.
std::string not_a_quarrix_disk();

}  // namespace app
