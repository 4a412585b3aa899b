// The viewer's large buffers cost memory only where they are used: taken at
// the start of a viewing, their pages stay out of memory until written.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "viewer_fixture.h"
#include "vyk/name_list.h"
#include "vyk/scan/scan.h"

namespace {

// Resident pages among those lying wholly inside [p, p + n).
std::size_t resident_pages(const unsigned char* p, std::size_t n) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(p) + page - 1) / page * page;
    const std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(p) + n) / page * page;
    if (to <= from) return 0;
    std::vector<unsigned char> in((to - from) / page);
    EXPECT_EQ(mincore(reinterpret_cast<void*>(from), to - from, in.data()), 0);
    std::size_t count = 0;
    for (const unsigned char c : in) count += c & 1;
    return count;
}

// Read calls this process has made so far.
long read_calls() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long value = 0;
    while (io >> key >> value)
        if (key == "syscr:") return value;
    return -1;
}

class Buffers : public vyktest::ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        // Buffers this large come straight from the system, fresh each time,
        // however the allocator has grown its threshold since; and a first
        // write makes one page resident, not a huge page around it.
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0);
    }
};

constexpr std::size_t LIST_BYTES = (vyk::MAX_FILES + 1) * vyk::NAME_SLOT;

TEST_F(Buffers, TheFileListAndTheScanBufferStayOutOfMemoryUntilUsed) {
    std::string text;
    for (int i = 0; i < 4000; ++i) text += "a line of text that holds no q\n";
    write_file("R.TXT", text);
    // The viewing waits for its first key, its buffers held.
    EXPECT_FALSE(view("R.TXT"));
    ASSERT_NE(vyk::SCAN_BUFF_PTR, nullptr);
    // The allocator's own header, and at most a page it fills, may be touched.
    EXPECT_LE(resident_pages(vyk::SCAN_BUFF_PTR.get(), vyk::SCAN_BUFF_SIZE), 1u);
    EXPECT_LE(resident_pages(vyk::FILELIST_PTR.get(), LIST_BYTES), 1u);

    // A search reads the file into the scan buffer, which is then resident.
    EXPECT_FALSE(view("R.TXT", "F \"qq\" Enter"));
    EXPECT_EQ(row_text(25, 1, 10), "Not found.");
    EXPECT_GE(resident_pages(vyk::SCAN_BUFF_PTR.get(), vyk::SCAN_BUFF_SIZE), 25u);
}

TEST_F(Buffers, TheRecordReadsOfAScanTakeTheBlocksItsBufferHolds) {
    // A stray CR in every line: the scan hands each record to the record
    // reads, whose blocks its buffer already holds.
    std::string text;
    for (int i = 0; i < 8000; ++i) text += "a line\rof text\n";
    write_file("R.TXT", text);
    const std::size_t blocks = text.size() / vyk::BLOCK_SIZE;
    EXPECT_FALSE(view("R.TXT"));
    const long before = read_calls();
    ASSERT_GE(before, 0);
    EXPECT_FALSE(view("R.TXT", "F \"qq\" Enter"));
    EXPECT_EQ(row_text(25, 1, 10), "Not found.");
    EXPECT_GT(blocks, 25u);
    // The opening's reads and the scan's one read of the whole file.
    EXPECT_LT(read_calls() - before, 10);
}

}  // namespace
