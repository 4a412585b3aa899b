// A random expression and random lines: the pager's forward search (the
// literal the expression requires through the fast scan, or the lines of
// each read matched at once without one) stops behind each line in turn that
// the expression matches when each line is matched whole as shown, and the
// backward search (large reads matched at once, then the record reads)
// reaches the same lines from the end.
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

// Lines of plain bytes, tabs, and CRs before their line feeds (each, with crlf).
std::string plain_lines(std::string text, bool crlf) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char& c = text[i];
        const bool kept = c == '\n' || c == '\t' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n');
        if (static_cast<unsigned char>(c) < 0x20 && !kept) c = 'a' + (c & 7);
    }
    if (text.empty() || text.back() != '\n') text += '\n';
    if (!crlf) return text;
    std::string out;
    for (const char c : text) {
        if (c == '\n' && (out.empty() || out.back() != '\r')) out += '\r';
        out += c;
    }
    return out;
}

// The line as a record stores it: tabs widened, CRs dropped.
std::string shown_line(const std::string& line) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\r') continue;
        if (line[i] != '\t') {
            out += line[i];
            continue;
        }
        const int spaces = vyk::TEXT_KIND.tab_spaces_after(reinterpret_cast<const unsigned char*>(out.data()),
                                                          out.size(), 0);
        out.append(static_cast<std::size_t>(spaces), ' ');
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    // No console to look at for keys, however long a slow run makes a scan.
    vyk::SCAN_KEY_LOOK_MS = 1 << 30;
    const bool utf = in.ConsumeBool();
    const bool icase = in.ConsumeBool();
    const bool crlf = in.ConsumeBool();
    const std::size_t scan_sizes[] = {0, vyk::SCAN_BUFF_MIN, 4099, vyk::SCAN_BUFF_SIZE};
    const std::size_t scan_bytes = scan_sizes[in.ConsumeIntegralInRange(0, 3)];
    std::string expr = in.ConsumeRandomLengthString(40);
    if (expr.empty() || expr.find('\0') != std::string::npos || expr.size() >= vyk::SEARCH_ARG_SIZE) return 0;
    const std::string text = plain_lines(in.ConsumeRemainingBytesAsString(), crlf);
    vyk::TEXT_KIND = vyk::linux_text(8);
    vyk::TEXT_IS_UTF8 = utf;

    const std::string compiled_expr = utf ? vyk::cp437_to_utf8(expr.c_str()) : expr;
    const auto reference = vyk::TextPattern::compile(compiled_expr, icase, utf);
    if (!reference) return 0;
    std::vector<int> verdicts;
    std::vector<std::int64_t> matching;
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t end = text.find('\n', from);
        const std::string line = shown_line(text.substr(from, end - from));
        const bool holds = reference->holds(reinterpret_cast<const unsigned char*>(line.data()), line.size(), true, true);
        verdicts.push_back(holds ? 1 : 0);
        if (holds) matching.push_back(static_cast<std::int64_t>(from));
        from = end + 1;
    }

    const int fd = memfd_create("fuzz-pattern", 0);
    if (fd < 0) return 0;
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        close(fd);
        return 0;
    }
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
        std::vector<std::int64_t> forward, backward;
        while (vyk::PAGER_MATCHER.scan_forward()) {
            vyk::FPREVRECORD();
            forward.push_back(vyk::reader_tell());
            vyk::FGETRECORD(vyk::STRING.data(), vyk::STRING_SIZE);
        }
        require(forward == matching);
        vyk::reader_seek(static_cast<std::int64_t>(text.size()));
        for (;;) {
            vyk::PAGER_MATCHER.pass_back();
            if (vyk::FPREVRECORD() == -1) break;
            const std::int64_t start = vyk::reader_tell();
            if (vyk::PAGER_MATCHER.next_record_holds() == 1) backward.insert(backward.begin(), start);
            vyk::reader_seek(start);
            vyk::EOF_FLAG = 0;
        }
        require(backward == matching);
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
