// DOS file services over POSIX: handles, block reads, the wildcard search and
// path splitting. Names are DOS paths, mapped to the host by dos::host_path.
// Offsets and lengths are 64-bit, so files of any size are addressed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

// OPEN modes. Only reading is offered: the viewer never writes.
constexpr int OPEN_READ = 0x0001;
constexpr int OPEN_BINARY = 0x8000;  // no text translation (always so here)
constexpr int OPEN_DENY_NONE = 0x0040;

// DOS error numbers as DOS_ERROR reports them.
constexpr int ERR_FILE_NOT_FOUND = 2;
constexpr int ERR_PATH_NOT_FOUND = 3;
constexpr int ERR_TOO_MANY_OPEN = 4;
constexpr int ERR_ACCESS_DENIED = 5;
constexpr int ERR_BAD_HANDLE = 6;
constexpr int ERR_BAD_ACCESS_CODE = 12;
constexpr int ERR_INVALID_DRIVE = 15;
constexpr int ERR_NO_MORE_FILES = 18;

// The DOS error number of the last failed call (OPEN, FINDFIRST, ...): 2 for a
// file that does not exist, 5 for one that exists but cannot be opened.
extern int DOS_ERROR;

// Opens a file for reading; a handle >= 0, or -1 with DOS_ERROR set. A mode
// asking for anything but reading fails with ERR_BAD_ACCESS_CODE.
int OPEN(const char* name, int mode);
// As OPEN, for a host path taken as it stands (no drive, no case matching, any
// bytes): regular files only.
int OPEN_HOST(const char* host_path);
// A handle of its own on a descriptor already open (the same file and
// offset, the descriptor left open), or -1 with DOS_ERROR set.
int OPEN_DESCRIPTOR(int fd);
// Reads up to len bytes at the handle's offset: the count delivered, less at
// the end of the file, 0 at or past it; -1 when the read failed (errno as
// the failed read left it).
int READ(int handle, void* buf, unsigned len);
// Moves the handle's offset (whence: SEEK_SET, SEEK_CUR or SEEK_END); the new
// offset, or -1 when the seek failed.
std::int64_t LSEEK(int handle, std::int64_t offset, int whence);
// Every handle is closed here, whichever OPEN made it, so that what is known
// of its offset goes with it: the kernel hands the number out again, and an
// offset still known for it would have LSEEK skip a seek the new descriptor
// needs. (Each OPEN sets its own entry; nothing else is to meet a stale one.)
int CLOSE(int handle);  // 0, or -1 for a bad handle
// The file's length in bytes, or -1.
std::int64_t FILELENGTH(int handle);

// FINDFIRST attribute: 0 asks for ordinary files only (never directories,
// never the host's hidden dot-files).
constexpr int FA_NORMAL = 0;

// The find record. Only ff_name is meant to be read. Unlike the 13-byte DOS
// field, ff_name holds a host name of any length whole. The matches are taken
// when FINDFIRST runs and handed out sorted by name, since a host folder has
// no meaningful directory order; a floppy image's come in its own order.
struct ffmatch {
    std::string name;
    std::int64_t size;
    std::uint16_t time, date;  // DOS packed time and date
};
struct ffblk {
    std::vector<ffmatch> ff_reserved;  // the matches, in the order handed out
    std::size_t ff_next = 0;
    std::uint8_t ff_attrib = 0;
    std::uint16_t ff_ftime = 0;
    std::uint16_t ff_fdate = 0;
    std::int64_t ff_fsize = 0;
    std::string ff_name;
};

// 0 when a name was found (in blk->ff_name), non-zero when none is left
// (DOS_ERROR 18, or 3 when the directory does not exist, 15 for a bad drive).
// The pattern is a DOS path whose last component may hold * and ?; matching
// ignores case and follows DOS: "*.*" matches every name, "NAME.*" also NAME.
int FINDFIRST(const char* pattern, ffblk* blk, int attrib);
int FINDNEXT(ffblk* blk);

// True when name matches the DOS wildcard pattern (one component, no
// separators), ignoring ASCII case.
bool wildcard_match(std::string_view pattern, std::string_view name);

// FNSPLIT result bits.
constexpr int WILDCARDS = 0x01;
constexpr int EXTENSION = 0x02;
constexpr int FILENAME = 0x04;
constexpr int DIRECTORY = 0x08;
constexpr int DRIVE = 0x10;

// Splits a DOS path into drive ("C:"), directory (with its trailing '\'),
// name and extension (with its dot); any output may be nullptr. Returns the
// bits of the parts present. The parts are not limited to DOS lengths.
int FNSPLIT(std::string_view path, std::string* drive, std::string* dir, std::string* name,
            std::string* ext);
// Joins parts into path; an empty part adds nothing. A drive gets its ':', a
// directory its trailing '\', an extension its dot, when they lack them.
void FNMERGE(std::string* path, std::string_view drive, std::string_view dir,
             std::string_view name, std::string_view ext);

}  // namespace dos
