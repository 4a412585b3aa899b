#include "vyk/ansi/shown_seams.h"

#include <algorithm>

#include "vyk/ansi/shown_text.h"

namespace vyk::ansi {

namespace {

class SeamWriter {
public:
    SeamWriter(std::size_t reach, ShownSeams& out) : reach_(reach), out_(out) {
        out_.text.clear();
        out_.ends.clear();
    }

    // A text piece: a match that crosses its edge holds at most reach of its
    // bytes, so of a long one only its two ends are kept, each in its own
    // stretch.
    void text(const unsigned char* bytes, std::size_t n) {
        if (n <= 2 * reach_) return append(bytes, n);
        // At a stretch's start nothing comes before the piece to cross.
        if (start_ < out_.text.size()) append(bytes, reach_);
        close();
        append(bytes + n - reach_, reach_);
    }

    // Shown characters that are not the line's own bytes at that place.
    void shown(const unsigned char* bytes, std::size_t n) { append(bytes, n); }

    void blanks(std::size_t columns) { out_.text.append(std::min(columns, 2 * reach_ + 1), ' '); }

    void close() {
        if (out_.text.size() - start_ <= reach_) {
            out_.text.resize(start_);
        } else {
            out_.ends.push_back(out_.text.size());
            start_ = out_.text.size();
        }
    }

private:
    void append(const unsigned char* bytes, std::size_t n) { out_.text.append(reinterpret_cast<const char*>(bytes), n); }

    std::size_t reach_;
    ShownSeams& out_;
    std::size_t start_ = 0;  // where the open stretch starts in the text
};

}  // namespace

void read_shown_seams(const unsigned char* s, std::size_t n, Encoding encoding, std::size_t reach, ShownSeams& out) {
    SeamWriter w(reach, out);
    LinePieces pieces(s, n, encoding);
    for (Piece p; pieces.next(p);) {
        if (p.kind == Piece::text) {
            w.text(s + p.begin, p.end - p.begin);
        } else if (p.kind == Piece::overstrike) {
            w.shown(s + p.shown_begin, p.shown_end - p.shown_begin);
        } else if (const int columns = forward_columns(s + p.begin, p.sequence); columns > 0) {
            w.blanks(static_cast<std::size_t>(columns));
        }
    }
    w.close();
}

}  // namespace vyk::ansi
