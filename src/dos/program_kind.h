// What a host file found for a program name is: a program the host runs, a DOS
// program (run in DOSBox), or nothing the interpreter can run.
#pragma once

#include <string>

namespace dos {

enum class ProgramKind { none, host, dos };

// A host program is an ELF file or a "#!" script with the execute bit; a DOS
// program is a .COM, .EXE or .BAT file or one that starts with MZ or ZM, and
// needs no execute bit. Anything else, directories included, is none.
ProgramKind program_kind(const std::string& host_path);
// Whether the file's name ends in .COM, .EXE or .BAT, the only names DOSBox runs.
bool has_dos_extension(const std::string& host_path);

}  // namespace dos
