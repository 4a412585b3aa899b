// The scan over large sequential reads. The raw bytes are matched and their
// line ends counted in the scan buffer; a record goes through the record
// reads only where the raw bytes cannot decide it (a possible match, or a
// byte the reads drop or widen), and the reads then start at that record's
// start, so they leave the reader, STRING and the counts as a scan record by
// record would. In a long search, helper threads read and walk two chunks in
// three ahead (scan/helpers.h); the scan passes those on their word.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

#include "console/console.h"
#include "dos/files.h"
#include "vyk/pattern/block_lines.h"
#include "vyk/reader.h"
#include "vyk/reader_place.h"
#include "vyk/scan/scan.h"
#include "vyk/scan/matcher.h"
#include "vyk/scan/helpers.h"
#include "vyk/scan/piece_near_tab.h"
#include "vyk/scan/styled_lines.h"
#include "vyk/scan/walk.h"
#include "vyk/search.h"
#include "vyk/shown_search.h"

namespace vyk {

namespace {

// Bytes kept before the walk's position (the walk looks one byte back), and
// bytes behind the data that the walk's 64-byte loads may read.
constexpr std::int64_t HISTORY = 64;
constexpr std::int64_t PAD = 80;
// The helpers' chunks: at least this long, and a search at least this many
// of them long, or they are not started.
constexpr std::int64_t CHUNK_MIN = 1024;
constexpr std::int64_t LONG_SEARCH_CHUNKS = 8;

void add_to(int& counter, std::int64_t n) {
    counter = static_cast<int>(static_cast<std::int64_t>(counter) + n);
}

class BufferScan {
public:
    BufferScan(const unsigned char* pat, int plen)
        : pat_(pat),
          plen_(plen),
          matcher_(pat, plen, IGNORE_CASE != 0),
          near_tab_(pat, plen, IGNORE_CASE != 0),
          rules_(walk::Rules::for_search(pat, plen)),
          styled_(TEXT_KIND.escapes_style ? std::make_optional<StyledLineFinder>(pat, plen, IGNORE_CASE != 0,
                                                                                 rules_.line_end, TEXT_IS_UTF8 != 0)
                                          : std::nullopt),
          buf_(SCAN_BUFF_PTR.get()),
          used_(static_cast<std::int64_t>(std::min(SCAN_BUFF_USED, SCAN_BUFF_SIZE))),
          ahead_(plen + 64),
          // The record reads end at a short block: a block that came back
          // short when it was loaded has no successor.
          limit_(FBUFBYTES < BLOCK_SIZE ? FBUFBLOCK * BLOCK_SIZE + FBUFBYTES : FILESIZE),
          last_look_(std::chrono::steady_clock::now()) {
        // An expression with no text it requires is matched over the lines
        // of each read at once.
        if (plen_ == 0 && SEARCH_PATTERN && SEARCH_PATTERN->matches_blocks() && rules_.line_end == '\n') {
            block_.emplace(BlockLines::for_text(*SEARCH_PATTERN, true));
        }
        // With helpers the scan keeps a part of the buffer for itself.
        chunk_ = Helpers::chunk(used_, plen_, PAD + 2 * HISTORY);
        helpers_wanted_ = !block_ && Helpers::worth_starting() && !rules_.wrap && chunk_ >= CHUNK_MIN &&
                          limit_ - reader_tell() >= LONG_SEARCH_CHUNKS * chunk_;
        cap_ = (helpers_wanted_ ? Helpers::bytes_each(used_) : used_) - PAD;
    }
    ~BufferScan() { clear_read_bytes(); }
    BufferScan(const BufferScan&) = delete;
    BufferScan& operator=(const BufferScan&) = delete;

    bool run() {
        st_.record_start = reader_tell();
        std::int64_t pos = st_.record_start;
        for (;;) {
            if (helpers_.running() && helpers_.pass(pos, rules_, &st_, &pos)) continue;
            hold(pos);
            // The file shrank under a helper's word on a chunk: it ends
            // before the scan's place.
            if (pos > buf_end_) return read_records_through(INT64_MAX) == 1;
            const bool at_end = buf_end_ >= limit_;
            // A match starting in the last plen - 1 bytes may run on into the
            // next read: those starts wait for it.
            const std::int64_t walk_to = at_end ? buf_end_ : buf_end_ - std::max(plen_ - 1, 1);
            if (!match_known_ || (match_ >= 0 ? match_ < pos : pos >= checked_)) find_match(pos);
            if (styled_rows_ && (!styling_known_ || (styling_ >= 0 && styling_ < pos))) find_styling(pos);
            std::int64_t until = std::min({match_ >= 0 ? match_ : walk_to, walk_to, checked_});
            if (styling_ >= 0) until = std::min(until, styling_);
            std::int64_t stop = walk::walk(buf_, buf_off_, pos, until, rules_, st_);
            if (stop < 0 && (match_ == until || styling_ == until)) stop = until;
            if (stop < 0) {
                if (at_end) return read_records_through(INT64_MAX) == 1;
                pos = until;
                continue;
            }
            if (buf_[stop - buf_off_] == '\t') widen_tabs();
            const int r = read_records_through(stop);
            if (r != 0) return r == 1;
            pos = st_.record_start;
        }
    }

private:
    // Makes the buffer hold the file from HISTORY bytes before pos, with at
    // least ahead_ bytes from pos on unless the data or the stretch to the
    // helpers' next chunk ends sooner.
    void hold(std::int64_t pos) {
        const std::int64_t from = std::max<std::int64_t>(pos - HISTORY, 0);
        if (from >= buf_off_ && pos <= buf_end_ && (buf_end_ >= stretch_end() || ahead_enough(pos))) return;
        // The second read: the search is a long one.
        if (helpers_wanted_ && !helpers_.running() && ++reads_ == 2) start_helpers(pos);
        clear_read_bytes();
        std::int64_t kept = 0;
        if (from >= buf_off_ && from < buf_end_) {
            kept = buf_end_ - from;
            std::memmove(buf_, buf_ + (from - buf_off_), static_cast<std::size_t>(kept));
        }
        buf_off_ = from;
        buf_end_ = from + kept;
        const std::int64_t room = std::min(cap_ - kept, stretch_end() - buf_end_);
        if (room > 0) {
            int got = 0;
            if (dos::LSEEK(FH, buf_end_, SEEK_SET) == buf_end_)
                got = std::max(dos::READ(FH, buf_ + kept, static_cast<unsigned>(room)), 0);
            buf_end_ += got;
            note_read_up_to(buf_end_);
            // A file that shrank ends where the read did, as for the block loads.
            if (got < room) limit_ = buf_end_;
        }
        // Behind the data: no line feed, so a last CR is never taken as dropped.
        std::memset(buf_ + (buf_end_ - buf_off_), ' ', PAD);
        if (block_) block_->forget();
        // The record reads of this stretch take their blocks from here.
        lend_read_bytes(buf_, buf_off_, buf_end_);
        match_known_ = false;
        text_ = near_tab_at_ = styled_at_ = {};
        styling_known_ = false;
        look_at_keys();
    }

    bool ahead_enough(std::int64_t pos) const {
        if (buf_end_ - pos < ahead_) return false;
        // Blocks are whole lines: a line end ahead, or a long line's window.
        return !block_ || buf_end_ - pos >= 2 * PATTERN_LONGEST ||
               std::memchr(buf_ + (pos - buf_off_), '\n', static_cast<std::size_t>(buf_end_ - pos)) != nullptr;
    }

    // Where the scan's reads stop: at the end, or just past the start of a
    // helper's next chunk, so that the walk ends right at it.
    std::int64_t stretch_end() const {
        const std::int64_t next = helpers_.next_start();
        return next < limit_ ? std::min(limit_, next + std::max(plen_ - 1, 1)) : limit_;
    }

    void start_helpers(std::int64_t pos) {
        ReadAheadPlan plan;
        plan.fd = FH;
        plan.buf = buf_;
        plan.chunk = chunk_;
        plan.limit = limit_;
        plan.text = &matcher_;
        plan.text_len = plen_;
        plan.near_tab = near_tab_.usable() ? &near_tab_ : nullptr;
        plan.styled = styled_ ? &*styled_ : nullptr;
        plan.rules = rules_;
        helpers_.start(plan, pos, used_);
    }

    // A text with a space stops the walk at every tab, whose spaces may make
    // it; in tab-indented text that would be every line. From the first tab
    // on, the tabs are counted and the walk stops instead where a piece of
    // the text without spaces stands near a tab, as it must in any record
    // that holds the text across one. The record of this tab is judged by
    // the record reads.
    void widen_tabs() {
        if (!rules_.text_has_space || rules_.tabs_widen || !near_tab_.usable()) return;
        rules_.tabs_widen = true;
        helpers_.widen_tabs();
        match_known_ = false;
    }

    // The first place from some offset on that one finder gives in the
    // buffer as it stands (-1: none to its end), while known.
    struct Found {
        std::int64_t at = -1;
        bool known = false;
    };

    // Each finder looks again only once the scan has passed its last place:
    // the stops of one may come often, and the others would each time look
    // on to the buffer's end.
    template <class Find>
    static std::int64_t first_from(Found& f, std::int64_t from, Find find) {
        if (!f.known || (f.at >= 0 && f.at < from)) f = {find(), true};
        return f.at;
    }
    static std::int64_t earlier(std::int64_t a, std::int64_t b) { return a < 0 ? b : b < 0 ? a : std::min(a, b); }

    void find_match(std::int64_t from) {
        const auto at = [this](std::ptrdiff_t r) { return r < 0 ? -1 : buf_off_ + r; };
        const auto from_i = static_cast<std::size_t>(from - buf_off_);
        const auto n = static_cast<std::size_t>(buf_end_ - buf_off_);
        if (block_) {
            find_in_lines(from);
        } else {
            match_ = first_from(text_, from, [&] {
                const std::ptrdiff_t r = matcher_.find(buf_ + from_i, n - from_i);
                return r < 0 ? -1 : from + r;
            });
            if (rules_.tabs_widen)
                match_ = earlier(match_, first_from(near_tab_at_, from, [&] { return at(near_tab_.find(buf_, from_i, n)); }));
        }
        if (styled_)
            match_ = earlier(match_, first_from(styled_at_, from, [&] {
                                 return styled_->find(buf_, buf_off_, from, buf_end_, buf_end_, buf_end_ >= limit_);
                             }));
        match_known_ = true;
    }

    // Wrapped styled text's rows are cut by shown columns, which the walk
    // counts for tabs and UTF-8 but not past an escape or an overstrike:
    // the record reads count the lines from those on.
    void find_styling(std::int64_t from) {
        const unsigned char* p = buf_ + (from - buf_off_);
        std::size_t n = static_cast<std::size_t>(buf_end_ - from);
        for (const unsigned char stop : {0x1B, 0x08})
            if (const void* at = std::memchr(p, stop, n)) n = static_cast<std::size_t>(static_cast<const unsigned char*>(at) - p);
        styling_ = n < static_cast<std::size_t>(buf_end_ - from) ? from + static_cast<std::int64_t>(n) : -1;
        styling_known_ = true;
    }

    // The first line from `from` that may hold the expression, among the
    // whole lines the buffer holds; a line longer than the buffer is matched
    // in windows, each overlapping the next by the longest match.
    void find_in_lines(std::int64_t from) {
        std::int64_t n = buf_end_, to = buf_end_;
        bool ends = true;
        if (buf_end_ < limit_) {
            const auto* lf = static_cast<const unsigned char*>(
                memrchr(buf_ + (from - buf_off_), '\n', static_cast<std::size_t>(buf_end_ - from)));
            if (lf) {
                n = to = buf_off_ + (lf - buf_) + 1;
            } else {
                to = buf_end_ - PATTERN_LONGEST;
                ends = false;
            }
        }
        if (to <= from) {
            // No window to match: the record reads judge the line.
            match_ = from;
            checked_ = INT64_MAX;
            return;
        }
        const std::ptrdiff_t r = block_->first(buf_, static_cast<std::size_t>(n - buf_off_),
                                               static_cast<std::size_t>(from - buf_off_),
                                               static_cast<std::size_t>(to - buf_off_), ends);
        match_ = r < 0 ? -1 : buf_off_ + r;
        checked_ = to;
    }

    // Reads records from the walk's record start until one holds the text (1),
    // the file ends (-1), or the reader is past offset x (0).
    int read_records_through(std::int64_t x) {
        add_to(LINES_READ, st_.lines);
        add_to(RCDS_READ, st_.records);
        st_.lines = st_.records = 0;
        reader_seek(st_.record_start);
        for (;;) {
            const int r = next_record_holds(pat_, plen_);
            if (r != 0) return r;
            if (reader_tell() > x) break;
        }
        st_.record_start = reader_tell();
        st_.extra = 0;
        return 0;
    }

    void look_at_keys() {
        const auto now = std::chrono::steady_clock::now();
        if (now - last_look_ < std::chrono::milliseconds(SCAN_KEY_LOOK_MS)) return;
        last_look_ = now;
        con::KBHIT();
    }

    const unsigned char* pat_;
    int plen_;
    ScanMatcher matcher_;
    PieceNearTab near_tab_;
    walk::Rules rules_;
    // Styled text's lines, judged on their shown text.
    std::optional<StyledLineFinder> styled_;
    walk::State st_;
    unsigned char* buf_;
    std::int64_t used_;
    std::int64_t cap_ = 0;
    std::int64_t ahead_;
    std::int64_t limit_;
    // The buffer holds the file's bytes [buf_off_, buf_end_) from buf_[0].
    std::int64_t buf_off_ = 0, buf_end_ = 0;
    // The first match from where it was last looked for to the buffer's end
    // (-1: none), while match_known_.
    std::int64_t match_ = -1;
    bool match_known_ = false;
    // Each finder's part of it: the text as its own bytes, its piece near a
    // tab, a styled line that may show it.
    Found text_, near_tab_at_, styled_at_;
    // The same for the first escape or backspace, where wrapped rows are styled.
    const bool styled_rows_ = rules_.wrap && TEXT_KIND.escapes_style;
    std::int64_t styling_ = -1;
    bool styling_known_ = false;
    // Expressions over whole lines: how far the last look reached.
    std::optional<BlockLines> block_;
    std::int64_t checked_ = INT64_MAX;
    std::chrono::steady_clock::time_point last_look_;
    std::int64_t chunk_ = 0;
    bool helpers_wanted_ = false;
    int reads_ = 0;
    // Last, so that it stops before what it reads from goes.
    Helpers helpers_;
};

}  // namespace

bool scan_by_buffers(const unsigned char* pat, int plen) { return BufferScan(pat, plen).run(); }

}  // namespace vyk
