// What a stream's first bytes say it is: one of the compressed forms the
// pager reads through, or text. Names are never asked.
#pragma once

#include <cstddef>
#include <optional>

namespace decompress {

enum class Format { none, gzip, xz, zstd, bzip2 };

// Enough first bytes to tell every form (bzip2's header is short, so its
// first block's or end's magic is read too).
constexpr std::size_t MAGIC_BYTES = 10;

// The form the head says; nullopt while it could still be one and more
// bytes may follow (`whole`: none will).
std::optional<Format> format_of(const unsigned char* head, std::size_t size, bool whole);

// The library that reads the form, for the status row.
const char* library_of(Format format);

}  // namespace decompress
