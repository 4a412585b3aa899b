// Writing a buffer whole to a descriptor, reading one to its end, and the
// standard three kept open.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>

namespace os {

// Writes all n bytes to fd (from offset at with pwrite when at >= 0, else
// where fd stands), through short writes, interruptions and a non-blocking
// descriptor that is full for now: 0, or the errno of the write that failed
// (EIO for one that took nothing, which would otherwise loop forever).
// Async-signal-safe: it calls only write or pwrite and allocates nothing, so
// the terminal's signal handlers send their bytes with it (they keep errno
// themselves).
int write_all(int fd, const void* data, std::size_t n, off_t at = -1);

// How a read_through ended: err is 0 at fd's end; else the errno of the read
// that failed (reading) or the nonzero value take stopped with.
struct ReadEnd {
    int err = 0;
    bool reading = false;
};

// Reads fd from where it stands to its end, through interruptions, handing
// each piece to take, which returns 0 to go on or an errno to stop with.
ReadEnd read_through(int fd, const std::function<int(const unsigned char* data, std::size_t size)>& take);

// read_through that appends each piece to *text.
ReadEnd append_rest(int fd, std::string* text);

// Opens /dev/null on any of descriptors 0 to 2 found closed, so that no file
// the program opens later takes that number and is handed to a child as its
// standard input, output or error.
void keep_standard_descriptors_open();

}  // namespace os
