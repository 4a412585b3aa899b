// What a host file found for a program name is: a program the host runs, a DOS
// program (run in DOSBox), or nothing the interpreter can run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dos/drives.h"

namespace dos {

enum class ProgramKind { none, host, dos };

// A host program is an ELF file or a "#!" script with the execute bit; a DOS
// program is a .COM, .EXE or .BAT file or one that starts with MZ or ZM, and
// needs no execute bit. Anything else, directories included, is none.
ProgramKind program_kind(const std::string& host_path);
// The same for a file on a floppy image, where only a DOS program can run.
ProgramKind program_kind(const ImagePath& place);
// Whether a file of that name starting with those bytes is a DOS program.
bool is_dos_program(const std::string& name, std::string_view head);
// The names DOS tries for a program name, in its order: the name, then, when
// it has no extension, the name with .COM, .EXE and .BAT.
std::vector<std::string> program_names(const std::string& name);
// Whether the file's name ends in .COM, .EXE or .BAT, the only names DOSBox runs.
bool has_dos_extension(const std::string& host_path);

}  // namespace dos
