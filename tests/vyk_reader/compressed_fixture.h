// Compressed streams made by the usual command-line tools, as users make
// them; a test without the tool skips.
#pragma once

#include <stdio.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace qxtest {

struct Compressor {
    const char* name;     // for the test's messages
    const char* command;  // reads standard input, writes standard output
};

inline const Compressor COMPRESSORS[] = {
    {"gzip", "gzip -c"},
    {"xz", "xz -c"},
    {"zstd", "zstd -q -c"},
    {"bzip2", "bzip2 -1 -c"},
};

inline bool has_tool(const std::string& command) {
    const std::string tool = command.substr(0, command.find(' '));
    return system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// `text` through `command`; empty when the tool is missing.
inline std::string compressed(const std::string& command, const std::string& text) {
    if (!has_tool(command)) return {};
    TempDir dir("qx-compress-");
    const std::string in = (dir.path() / "in").string();
    std::ofstream(in, std::ios::binary) << text;
    FILE* out = popen((command + " < " + in).c_str(), "r");
    if (!out) return {};
    std::string result;
    char buf[65536];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, out)) > 0;) result.append(buf, n);
    pclose(out);
    return result;
}

// Numbered lines, a text no two stretches of which are alike.
inline std::string numbered_lines(int n, const std::string& tag = "line") {
    std::string text;
    for (int i = 1; i <= n; ++i) text += tag + " " + std::to_string(i) + " of the text\n";
    return text;
}

}  // namespace qxtest
