// The find command's scan: from the reader's position to the first record
// that holds the search text. Record by record through the reader, or, with a
// scan buffer, over large sequential reads of the file, placing the reader
// exactly where the record reads would have left it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <memory>

namespace vyk {

// The scan buffer's length. VIEW takes SCAN_BUFF_SIZE bytes with the other
// buffers (null means "Insufficient memory.") and GOHOME releases them.
// Without it the scan reads record by record.
constexpr std::size_t SCAN_BUFF_SIZE = 256 * 1024;
extern std::unique_ptr<unsigned char[]> SCAN_BUFF_PTR;
// The bytes of SCAN_BUFF_PTR the scan uses; tests make it small to put the
// edges of its reads anywhere. Less than SCAN_BUFF_MIN reads record by record.
extern std::size_t SCAN_BUFF_USED;
constexpr std::size_t SCAN_BUFF_MIN = 1024;
// While it reads, the scan takes keys typed meanwhile from the console this
// often (milliseconds; 0: at every read), so each is read as it was typed (an
// Esc stays an Esc); they wait for the command loop, nothing acts on them.
extern int SCAN_KEY_LOOK_MS;
// Whether a long scan has helper threads read ahead (scan/helpers.h); unset,
// where they are worth it (Helpers::worth_starting). Tests set it.
extern std::optional<bool> SCAN_READ_AHEAD;
// How long the scan waits for the helper's word on a chunk before it reads
// the chunk itself (microseconds): about the time a chunk takes the helper.
extern int SCAN_AHEAD_PATIENCE_US;
// Chunks passed on the helper's word, ever.
extern std::int64_t SCAN_CHUNKS_PASSED;

// Reads the next record into STRING and tests it for the plen bytes at pat
// (tables from SEARCH_SETUP): 1 when it holds them, 0 when not, -1 at the end
// of the file.
int next_record_holds(const unsigned char* pat, int plen);

// Scans from the reader's position for the plen bytes at pat: true with the
// reader just past the first record holding them and that record in STRING;
// false with the reader at the end of the file. Both count LINES_READ and
// RCDS_READ as the record reads do.
bool scan_by_records(const unsigned char* pat, int plen);
bool scan_by_buffers(const unsigned char* pat, int plen);

// scan_by_buffers when the scan buffer is there, else scan_by_records.
bool scan_forward(const unsigned char* pat, int plen);

}  // namespace vyk
