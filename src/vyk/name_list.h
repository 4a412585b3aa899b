// The files one viewing pages through: FILENAME's matches, one slot of
// FILELIST_PTR each, or the standalone viewer's NAMED_FILES in their place.
// FILE_NUM (and LIST_PTR, for the slots) tells which one is on view.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "vyk/state.h"

namespace vyk {

// One slot of the name list per matching name, each large enough for a
// whole host file name.
constexpr std::size_t NAME_SLOT = 256;
constexpr int MAX_FILES = 1000;
constexpr std::size_t LIST_BYTES = (MAX_FILES + 1) * NAME_SLOT;

// Copies the names the directory search finds, from the one in FINDBLOCK on,
// into the slots from LIST_PTR, counting them in COUNT: at most MAX_FILES,
// without searching past the last.
void collect_names();

// The named file on view; nullptr when the viewing pages FILENAME's matches.
const NamedFile* named_file_on_view();
// The full DOS name of the slot on view, or the named file's path.
std::string name_on_view();

// Whether the list holds a file `step` (+1 or -1) from the one on view.
bool has_neighbour(int step);
// Puts that neighbour on view.
void move_to_neighbour(int step);

// The pager's way from a typed name to the files it stands for, as its
// command line's names are taken: none, with the reason in *problem, when it
// gives nothing to view. Unset, a typed name gives nothing.
using TypedNameResolver = std::function<std::vector<NamedFile>(const std::string& name, std::string* problem)>;
inline TypedNameResolver RESOLVE_TYPED_NAME;

// Puts files into NAMED_FILES right after the one on view, counted in COUNT.
void insert_after_view(std::vector<NamedFile> files);

}  // namespace vyk
