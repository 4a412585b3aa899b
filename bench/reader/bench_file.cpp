/*
 * Builds a text of an exact size once and reuses it: the byte count is part of the path, and a
 * file already there is kept if its size matches. Otherwise random lines are gathered in memory,
 * written to a side file and renamed into place once complete. A failed write is reported on
 * stderr, and the path is returned all the same.
 */
#include "bench_file.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace qxbench {

namespace {

// Written in pieces, so that even a file of several GiB needs little memory.
void generate(const std::string& path, std::int64_t bytes) {
    constexpr std::size_t PIECE = 64u << 20;
    // The fixed seed makes the same size give the same text.
    std::mt19937_64 rng(42);
    const std::string tmp = path + ".part";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    std::vector<char> out;
    // Room for the longest line, 7,999 characters and its line feed, so the buffer never regrows.
    out.reserve(PIECE + 8192);
    std::int64_t written = 0;
    bool ok = f != nullptr;
    while (ok && written < bytes) {
        const auto roll = rng() % 1000;
        // Of 1,000 rolls, 60 give an empty line and 3 a long one.
        std::size_t len = roll < 60 ? 0 : roll < 63 ? 2000 + rng() % 6000 : 20 + rng() % 101;
        const bool tabs = roll % 10 == 0;
        for (std::size_t i = 0; i < len; ++i) {
            const auto r = rng();
            if (tabs && r % 23 == 0) {
                out.push_back('\t');
            } else if (r % 6 == 0) {
                out.push_back(' ');
            } else {
                const char letter = static_cast<char>('a' + (r >> 8) % 26);
                out.push_back(r % 17 == 0 ? static_cast<char>(letter - 'a' + 'A') : letter);
            }
        }
        out.push_back('\n');
        const bool last = written + static_cast<std::int64_t>(out.size()) >= bytes;
        if (last) {
            // With 100 bytes left and 130 gathered, 30 are cut and the hundredth becomes a line
            // feed.
            out.resize(static_cast<std::size_t>(bytes - written));
            out.back() = '\n';
        }
        if (last || out.size() >= PIECE) {
            ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
            written += static_cast<std::int64_t>(out.size());
            out.clear();
        }
    }
    // Closing flushes buffered bytes, so it can fail after every fwrite succeeded.
    const bool closed = f && std::fclose(f) == 0;
    if (!ok || !closed) {
        std::fprintf(stderr, "cannot write %s\n", tmp.c_str());
        return;
    }
    std::rename(tmp.c_str(), path.c_str());
}

}  // namespace

std::string bench_file(std::int64_t bytes) {
    const char* dir = std::getenv("TMPDIR");
    const std::string path = std::string(dir && *dir ? dir : "/tmp") + "/qx-reader-bench-" +
                             std::to_string(bytes) + ".txt";
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || st.st_size != bytes) generate(path, bytes);
    return path;
}

}  // namespace qxbench
