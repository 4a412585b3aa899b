// Running mtools on a floppy image as the loader needs it: never a prompt,
// nothing read from the terminal, short names in code page 437, and none of
// the user's own mtools settings (case, date format, code page) in the way.
#pragma once

#include <string>
#include <vector>

namespace dos {

// What an image drive says when mtools is not there to read it.
inline constexpr const char MTOOLS_MISSING[] =
    "floppy images are read with mtools: install the mtools package";

struct MtoolsRun {
    bool started = false;  // false: mtools is not installed
    int status = -1;       // the exit status; -1 when it did not exit
    std::string message;   // the first line it wrote to its standard error
    bool ok() const { return started && status == 0; }
};

// Runs argv (an mtools command such as {"mdir", "-i", image, "::/"}) with its
// standard output going to out_fd.
MtoolsRun run_mtools(const std::vector<std::string>& argv, int out_fd);

// The same, its standard output collected in *output.
MtoolsRun run_mtools(const std::vector<std::string>& argv, std::string* output);

}  // namespace dos
