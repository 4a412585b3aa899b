// The peak RSS (KiB) of this process so far, from its own memory map, which
// starts afresh at exec (getrusage would report a spawning parent's peak,
// kept across exec). -1 when it cannot be read.
#pragma once

#include <cstdio>

namespace qxbench {

inline long own_peak_rss() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) break;
    std::fclose(f);
    return kib;
}

}  // namespace qxbench
