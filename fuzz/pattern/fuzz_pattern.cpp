// A random expression and random lines: the pager's forward search (the
// literal the expression requires through the fast scan, or every line
// without one) stops behind the first line that the expression matches when
// each line is matched whole, or finds none; the backward search's record
// reads judge each line the same.
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dos/files.h"
#include "vyk/find.h"
#include "vyk/pattern/text_pattern.h"
#include "vyk/reader.h"
#include "vyk/reader_place.h"
#include "vyk/scan/scan.h"
#include "vyk/shown_search.h"
#include "vyk/state.h"
#include "vyk/text_kind.h"
#include "vyk/utf8_text.h"

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

// Lines whose bytes a record stores as they are: no control byte but the line feed.
std::string plain_lines(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\n') c = 'a' + (c & 7);
    if (text.empty() || text.back() != '\n') text += '\n';
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const bool utf = in.ConsumeBool();
    const bool icase = in.ConsumeBool();
    const std::size_t scan_sizes[] = {0, vyk::SCAN_BUFF_MIN, 4099, vyk::SCAN_BUFF_SIZE};
    const std::size_t scan_bytes = scan_sizes[in.ConsumeIntegralInRange(0, 3)];
    std::string expr = in.ConsumeRandomLengthString(40);
    if (expr.empty() || expr.find('\0') != std::string::npos || expr.size() >= vyk::SEARCH_ARG_SIZE) return 0;
    const std::string text = plain_lines(in.ConsumeRemainingBytesAsString());

    const std::string compiled_expr = utf ? vyk::cp437_to_utf8(expr.c_str()) : expr;
    const auto reference = vyk::TextPattern::compile(compiled_expr, icase, utf);
    if (!reference) return 0;
    std::int64_t expected = -1;
    std::vector<int> verdicts;
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t end = text.find('\n', from);
        const bool holds = reference->holds(reinterpret_cast<const unsigned char*>(text.data()) + from, end - from,
                                            true, true);
        verdicts.push_back(holds ? 1 : 0);
        if (holds && expected < 0) expected = static_cast<std::int64_t>(end + 1);
        from = end + 1;
    }

    const int fd = memfd_create("fuzz-pattern", 0);
    if (fd < 0) return 0;
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        close(fd);
        return 0;
    }
    vyk::TEXT_KIND = vyk::linux_text(8);
    vyk::TEXT_IS_UTF8 = utf;
    vyk::FH = fd;
    vyk::FILE_BUFF_PTR.reset(new unsigned char[vyk::FILE_BUFF_SIZE]());
    vyk::SCAN_BUFF_PTR.reset(new unsigned char[vyk::SCAN_BUFF_SIZE]);
    vyk::SCAN_BUFF_USED = scan_bytes;
    vyk::SCAN_READ_AHEAD = false;
    vyk::open_reader();
    vyk::LINE_END_CHAR = 10;
    std::snprintf(vyk::SEARCH_ARG.data(), vyk::SEARCH_ARG.size(), "%s", expr.c_str());
    vyk::IGNORE_CASE = icase;
    vyk::PAGER_MATCHER.prepare();
    // A text without an expression's syntax is searched as plain text.
    if (vyk::SEARCH_PATTERN) {
        vyk::SEARCH_FLAG = 1;
        const bool hit = vyk::PAGER_MATCHER.scan_forward();
        require(hit == (expected >= 0));
        if (hit) require(vyk::reader_tell() == expected);
        vyk::reader_seek(0);
        vyk::EOF_FLAG = 0;
        for (const int verdict : verdicts) require(vyk::PAGER_MATCHER.next_record_holds() == verdict);
        require(vyk::PAGER_MATCHER.next_record_holds() == -1);
        vyk::SEARCH_FLAG = 0;
    }
    dos::CLOSE(fd);
    vyk::FH = -1;
    vyk::SEARCH_PATTERN = nullptr;
    vyk::FILE_BUFF_PTR.reset();
    vyk::SCAN_BUFF_PTR.reset();
    return 0;
}
