// VYK, the text viewer: one call of VIEW is one viewing of the file (or the
// first of the files) named by FILENAME.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "dos/files.h"
#include "vyk/services.h"

namespace vyk {

// The name to view, wildcards allowed; the open step leaves the full name of
// the file being viewed in it.
inline char FILENAME[80] = {};
// FILENAME split; every listed name is joined to DRIVE and PATH.
inline std::string DRIVE, PATH, NAME, EXT;

inline dos::ffblk FINDBLOCK{};
inline int FLAG = 0;

// One slot per matching name, each large enough for a whole host file name.
constexpr std::size_t NAME_SLOT = 256;
constexpr int MAX_FILES = 1000;
inline std::unique_ptr<unsigned char[]> FILELIST_PTR;
inline unsigned char* LIST_PTR = nullptr;
inline int COUNT = 0;
inline int FILE_NUM = 0;

// The screen under the viewer, and the viewer screen under the help screen.
inline std::unique_ptr<unsigned char[]> SCREEN_SAVE_PTR;
inline std::unique_ptr<unsigned char[]> DOS_SCREEN_SAVE_PTR;
inline csavetype CURSOR_DATA{};
inline csavetype DOS_CPOS{};

// 1 after the quit command: the viewing then ends without a key wait.
inline int XESC = 0;

inline const char* const NOTFOUND = "";
inline const char* const NOACCESS = "File in use.  (Try later)";
inline const char* const PRESSKEY = "Press a key to continue.";

// Views FILENAME and returns when the viewing ends, the screen and the cursor
// as they were.
void VIEW();
// Ends the viewing: waits for a key unless quitting, puts back every screen
// cell and the cursor, and releases the buffers.
void GOHOME();

}  // namespace vyk
