// The generated text the reader is measured on, kept in $TMPDIR between runs.
#pragma once

#include <cstdint>
#include <string>

namespace qxbench {

// A needle the generated text never holds, in either case.
inline constexpr const char* NEEDLE = "quokka7zanzibar";

// Path of a generated text of exactly `bytes` bytes (made when missing):
// lines of 20 to 120 characters, some empty, a few of several thousand,
// some with tabs; letters and spaces only, so NEEDLE is absent.
std::string bench_file(std::int64_t bytes);

}  // namespace qxbench
