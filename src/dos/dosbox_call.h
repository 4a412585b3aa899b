// The argument vector that starts a DOS command line in DOSBox: no shell in
// between, no autoexec, and one -c command each to mount the drives, make the
// current directory the current drive, run the line and exit.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace dos {

struct MountedDrive {
    char letter;        // 'A' to 'Z'
    std::string root;   // absolute host directory, no trailing slash; or the image file
    bool image = false;  // root is a floppy image, mounted with imgmount
};

struct DosboxSetup {
    std::string emulator;              // the program to start
    std::vector<MountedDrive> drives;  // by letter
    std::string taken;                 // letters that stand for something, mounted or not
    std::string cwd;                   // the disk: the host's current directory, absolute,
    bool cwd_image = false;            // ... or the floppy image that stands for it
    std::string problem;               // why the drives cannot be set up, one line; "" when they can
    bool can_show = true;              // a window system, or an SDL video driver that draws
    std::string video_driver;          // SDL's driver for that window system, if SDL is to be told
};

// DOSBox queues at most this many -c commands; the rest are dropped, exit
// among them.
inline constexpr std::size_t DOSBOX_MOST_COMMANDS = 10 + 1;

// Longest host directory DOSBox mounts; one byte more overruns its drive
// description.
inline constexpr std::size_t DOSBOX_LONGEST_ROOT = 238;

struct DosboxCall {
    std::vector<std::string> argv;  // empty when refused
    std::vector<std::string> environment;  // NAME=VALUE for DOSBox
    std::string refusal;            // why nothing can run, one line
};

// The loader's run: the current directory made the current drive (mounted at
// a free letter when no drive holds it), the line, then exit.
DosboxCall dosbox_call(const DosboxSetup& setup, const std::string& line);

// The DOS prompt with the same drives: the current directory when a drive
// holds it, else C:'s root; then the line and exit, or, with no line, the
// prompt left to the user.
DosboxCall dosbox_prompt_call(const DosboxSetup& setup, const std::string& line);

// Where DOSBox finds host directory dir: the deepest of drives holding it
// under DOS names, and its DOS directory there ("\GAMES", "" for the root).
struct DosLocation {
    char letter;
    std::string directory;
};
std::optional<DosLocation> dosbox_location(const std::vector<MountedDrive>& drives,
                                           const std::string& dir);

// Where the DOS prompt starts: the current directory when a drive holds it,
// else C:'s root.
DosLocation prompt_location(const DosboxSetup& setup);

// True when a quoted mount argument gives DOSBox exactly this host directory:
// an absolute path with no '"', no control character, not too long.
bool mountable(const std::string& root);

// A line as DOSBox's start-up batch file must hold it to run it as given.
std::string batch_line(const std::string& line);

}  // namespace dos
