// The built-in interpreter's commands and what they share. Each takes the
// words of its command line after the command's name (a program: all words)
// and returns 0 when it did its work, -1 after saying why not; a program also
// gets the line as typed, for DOSBox to run as it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

int run_md(const std::vector<std::string>& args);
int run_copy(const std::vector<std::string>& args);
// The program the first word names, on the host or in DOSBox.
int run_named_program(const std::vector<std::string>& words, const std::string& line);

// True when there are 1 to most arguments; otherwise says which is wrong.
bool arguments_fit(const std::vector<std::string>& args, std::size_t most);

// Writes an interpreter message at the console's cursor ("\n" ends a line).
void say(const std::string& text);

// The host path of a DOS path whose drive is mapped to an existing directory;
// otherwise says the drive is invalid and gives nullopt.
std::optional<std::string> resolve_or_say(std::string_view dos_path);

}  // namespace dos
