// The argument vector that starts a DOS command line in DOSBox: no shell in
// between, no autoexec, and one -c command each to mount the drives, make the
// current directory the current drive, run the line and exit.
#pragma once

#include <cstddef>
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

DosboxCall dosbox_call(const DosboxSetup& setup, const std::string& line);

// True when a quoted mount argument gives DOSBox exactly this host directory:
// an absolute path with no '"', no control character, not too long.
bool mountable(const std::string& root);

// A line as DOSBox's start-up batch file must hold it to run it as given.
std::string batch_line(const std::string& line);

}  // namespace dos
