// The one way a program tells a failure that ends it: on standard error, and
// where the window is the console or would be chosen (a desktop started the
// program, with no terminal and standard error nowhere a user looks), in the
// window too, as DOS showed an error.
#pragma once

#include <string>
#include <vector>

namespace app {

// Each line goes to standard error as "program: line". Where a window is the
// console or would be, a window then shows them the same way on the PC's
// screen, the cursor after the last, until a key or its close button; a
// window that cannot open at all (no SDL module, no display) adds nothing.
// Returns status, for the caller to end with.
int report_failure(const char* program, const std::vector<std::string>& lines, int status);
int report_failure(const char* program, const std::string& line, int status);

// The lines on the attached console's screen, each "program: line", as DOS
// showed an error.
void put_failure_on_screen(const char* program, const std::vector<std::string>& lines);

// Only the window's part: the lines shown, when a window would be chosen.
// For a failure already told on standard error.
void show_failure_in_window(const char* program, const std::vector<std::string>& lines);

}  // namespace app
