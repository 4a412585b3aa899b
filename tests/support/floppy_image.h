// Floppy images for the tests, made as an owner of the disk makes them:
// mformat for a 1.44 MB FAT12 image (or another size), mmd and mcopy for what
// goes on it, short names in code page 437.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace qxtest {

// Runs argv (searched on PATH) with no input and its output thrown away, the
// NAME=VALUE settings of extra added to its environment; the exit status, or
// -1 when it did not start or did not exit.
inline int run_quietly(const std::vector<std::string>& argv, const std::vector<std::string>& extra = {}) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    for (const std::string& e : extra) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Why the tests cannot make images here, or "" when they can.
inline std::string cannot_make_images() {
    return run_quietly({"mformat", "--version"}) == 0 ? "" : "mtools is not installed";
}

struct ImageFile {
    std::string path;  // on the image, '/' between components, in UTF-8 as mtools takes it
    std::string bytes;
};

// mformat's options for a 1.44 MB floppy, and for a 20 MB FAT16 hard disk
// (40 cylinders, 16 heads, 64 sectors a track).
inline const std::vector<std::string> FLOPPY_1440{"-f", "1440"};
inline const std::vector<std::string> HARD_DISK_20MB{"-t", "40", "-h", "16", "-n", "64"};

// Makes image holding files, their directories made on the way; "" when it
// worked, else what failed. scratch is a folder for the files' host copies;
// geometry is mformat's say of the image's size.
inline std::string make_image(const std::filesystem::path& image, const std::vector<ImageFile>& files,
                              const std::filesystem::path& scratch,
                              const std::vector<std::string>& geometry = FLOPPY_1440) {
    const std::filesystem::path settings = scratch / "mtoolsrc";
    std::ofstream(settings) << "default_codepage=437\n";
    const std::vector<std::string> env{"MTOOLSRC=" + settings.string(), "MTOOLS_SKIP_CHECK=1", "LC_ALL=C.UTF-8"};
    const auto mtools = [&](const std::vector<std::string>& argv) { return run_quietly(argv, env) == 0; };
    std::filesystem::remove(image);
    std::vector<std::string> format{"mformat", "-C"};
    format.insert(format.end(), geometry.begin(), geometry.end());
    format.insert(format.end(), {"-i", image.string(), "::"});
    if (!mtools(format)) return "mformat failed";
    std::vector<std::string> made;
    for (const ImageFile& f : files) {
        for (std::size_t slash = f.path.find('/'); slash != std::string::npos; slash = f.path.find('/', slash + 1)) {
            const std::string dir = f.path.substr(0, slash);
            if (std::find(made.begin(), made.end(), dir) != made.end()) continue;
            if (!mtools({"mmd", "-i", image.string(), "::/" + dir})) return "mmd failed on " + dir;
            made.push_back(dir);
        }
        const std::filesystem::path host = scratch / "file";
        std::ofstream(host, std::ios::binary) << f.bytes;
        if (!mtools({"mcopy", "-o", "-i", image.string(), host.string(), "::/" + f.path}))
            return "mcopy failed on " + f.path;
    }
    std::filesystem::remove(scratch / "file");
    std::filesystem::remove(settings);
    return "";
}

}  // namespace qxtest
