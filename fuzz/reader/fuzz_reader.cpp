// Random file bytes and a random run of steps: the reader never crashes, the
// position stays inside the file, a step forward and one back (or back and
// forward) return the same byte to the same place, and STRING keeps its NUL
// tail. One step shrinks the file under the reader, after which only the
// first two hold; another lets it grow as a spool of a pipe does, its length
// taken afresh. In wrapped UTF-8 text a row stepped over forwards is the one
// stepped back over, whichever way the steps began.
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dos/files.h"
#include "vyk/reader.h"
#include "vyk/reader_place.h"
#include "vyk/scan/scan.h"

// The scan buffer, which the rows of long lines read back into; the scan
// that owns it is not part of this target.
std::unique_ptr<unsigned char[]> vyk::SCAN_BUFF_PTR;

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

std::int64_t position() { return vyk::reader_tell(); }

void check_inside() {
    require(vyk::FBUFNDX >= 0 && vyk::FBUFNDX <= vyk::FBUFBYTES);
    require(position() >= 0 && position() <= vyk::FILESIZE);
}

void check_string_tail() {
    const std::size_t len = strnlen(vyk::STRING.data(), vyk::STRING.size());
    require(len < vyk::STRING.size());
    for (std::size_t i = len; i < vyk::STRING.size(); ++i) require(vyk::STRING[i] == 0);
}

// A byte step and the opposite one give the same byte back, and the place.
void round_trip(int (*step)(), int (*undo)()) {
    const std::int64_t at = position();
    const int c = step();
    if (c < 0) return;
    require(undo() == c);
    require(position() == at);
    step();
}

// From a row's start, a row forward and one back return to that start.
void rows_round_trip() {
    const std::int64_t start = position();
    if (vyk::FGETLINE(vyk::STRING.data(), vyk::STRING_SIZE) == -1) return;
    const std::int64_t after = position();
    require(after > start);
    require(vyk::FPREVLINE() == 0);
    require(position() == start);
    require(vyk::FGETLINE(vyk::STRING.data(), vyk::STRING_SIZE) == 0);
    require(position() == after);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    vyk::LINE_END_CHAR = in.ConsumeBool() ? 10 : 13;
    vyk::WRAP_MODE = in.ConsumeBool();
    vyk::TEXT_IS_UTF8 = in.ConsumeBool();
    vyk::SCREEN_WIDTH = in.ConsumeIntegralInRange<unsigned>(0, 100);
    // The loader's text, or the pager's with any tab stop, a row restart
    // small enough for short inputs to cross, and a shift.
    const bool pager = in.ConsumeBool();
    vyk::TEXT_KIND = pager ? vyk::linux_text(in.ConsumeIntegralInRange<int>(1, vyk::MAX_TAB_STOP)) : vyk::DOS_TEXT;
    if (pager) vyk::TEXT_KIND.row_restart = in.ConsumeIntegralInRange<std::int64_t>(1, 5000);
    vyk::RECORD_SHIFT = in.ConsumeIntegralInRange<int>(0, 3000);
    const int copies = in.ConsumeIntegralInRange<int>(1, 8);  // files of several blocks from short inputs
    const std::vector<std::uint8_t> steps = in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<int>(0, 300));
    const std::string piece = in.ConsumeRemainingBytesAsString();
    std::string file;
    for (int i = 0; i < copies; ++i) file += piece;

    // The file arrives in parts, the first of them there from the start.
    const std::size_t parts = steps.empty() ? 1 : 1 + steps[0] % 4;
    const std::size_t part = file.size() / parts + 1;
    std::size_t arrived = std::min(part, file.size());
    const int fd = memfd_create("fuzz-reader", 0);
    if (fd < 0) return 0;
    if (write(fd, file.data(), arrived) != static_cast<ssize_t>(arrived)) {
        close(fd);
        return 0;
    }
    vyk::FH = fd;
    vyk::FILE_BUFF_PTR.reset(new unsigned char[vyk::FILE_BUFF_SIZE]());
    vyk::SCAN_BUFF_PTR.reset(new unsigned char[vyk::SCAN_BUFF_SIZE]);
    vyk::open_reader();
    bool shrunk = false;
    // Rows that a step back finds exactly where a read began.
    const bool utf8_rows = vyk::WRAP_MODE && (vyk::TEXT_IS_UTF8 || pager);

    for (const std::uint8_t step : steps) {
        switch (step % 10) {
            case 0:
                if (!shrunk) round_trip(vyk::FGETBYTE, vyk::FPREVBYTE);
                else vyk::FGETBYTE();
                break;
            case 1:
                if (!shrunk) round_trip(vyk::FPREVBYTE, vyk::FGETBYTE);
                else vyk::FPREVBYTE();
                break;
            case 2:
                if (vyk::FGETRECORD(vyk::STRING.data(), vyk::STRING_SIZE) == 0)
                    require(vyk::STRING_FROM +
                                vyk::stored_columns(reinterpret_cast<const unsigned char*>(vyk::STRING.data()),
                                                    static_cast<std::size_t>(vyk::string_length())) <=
                            vyk::RECORD_COLUMNS);
                break;
            case 3:
                vyk::FGETLINE(vyk::STRING.data(), vyk::STRING_SIZE);
                if (utf8_rows && !shrunk) rows_round_trip();
                break;
            case 4: vyk::FPREVRECORD(); break;
            case 5:
                // Back over a row lands at a row's start, wherever it began.
                if (vyk::FPREVLINE() == 0 && utf8_rows && !shrunk) rows_round_trip();
                break;
            case 6: vyk::place_reader(step % 2 ? vyk::NUM_BLOCKS - 1 : 0, step % 4 < 2 ? 0 : vyk::BLOCK_SIZE, 0, 0); break;
            case 7: {
                char small[8];
                vyk::FGETLINE(small, sizeof small);
                require(std::memchr(small, 0, sizeof small) != nullptr);
                break;
            }
            case 8:
                if (!shrunk && ftruncate(fd, vyk::FILESIZE / 2) == 0) shrunk = true;
                break;
            case 9: {
                if (shrunk || arrived == file.size()) break;
                const std::size_t more = std::min(part, file.size() - arrived);
                const std::int64_t at = vyk::reader_tell();
                if (pwrite(fd, file.data() + arrived, more, static_cast<off_t>(arrived)) != static_cast<ssize_t>(more))
                    break;
                arrived += more;
                vyk::retake_length();
                require(vyk::FILESIZE == static_cast<std::int64_t>(arrived));
                require(vyk::reader_tell() == at);
                break;
            }
        }
        check_inside();
        check_string_tail();
    }
    dos::CLOSE(fd);
    vyk::FH = -1;
    vyk::FILE_BUFF_PTR.reset();
    vyk::SCAN_BUFF_PTR.reset();
    return 0;
}
