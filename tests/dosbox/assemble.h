// Runs host tools for the DOSBox tests: GNU as and ld make a .COM image of a
// 16-bit source, as DOS programs are built for these tests.
#pragma once

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace qxtest {

// Runs argv (searched on PATH); the exit status, or -1 when it did not start.
inline int run_tool(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Why this host cannot assemble 16-bit x86 code, or "" when it can.
inline std::string cannot_assemble() {
#if defined(__x86_64__) || defined(__i386__)
    if (run_tool({"as", "--version"}) != 0 || run_tool({"ld", "--version"}) != 0)
        return "binutils (as, ld) is not installed";
    return "";
#else
    return "the 16-bit x86 sources are assembled on an x86 host only";
#endif
}

// Assembles source into the .COM image com (loaded at offset 100h); "" when it
// worked, else what failed.
inline std::string assemble_com(const std::string& source, const std::string& com) {
    const std::string object = com + ".o";
    if (run_tool({"as", "--32", "-o", object, source}) != 0) return "as failed on " + source;
    const int linked = run_tool(
        {"ld", "-m", "elf_i386", "-Ttext", "0x100", "--oformat", "binary", "-o", com, object});
    std::remove(object.c_str());
    return linked == 0 ? "" : "ld failed on " + source;
}

}  // namespace qxtest
