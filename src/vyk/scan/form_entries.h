// The entry points of one form of the scan (forms.h), in the namespace that
// VYK_SCAN_SET names, from the parts of the Form that the file including
// this names in that namespace first: BlockScans, the reader's block scans
// (byte_scan_forms.h); Classifier and PlainBlocks, the walk's
// (walk_chunks.h); Filter, the matcher's (matcher_forms.h).

namespace vyk::scan::VYK_SCAN_SET {

std::size_t copy_plain_run(unsigned char* dst, const unsigned char* src, std::size_t n, unsigned char lec) {
    return Form::BlockScans::copy_run(dst, src, n, lec);
}

std::ptrdiff_t last_line_end(const unsigned char* p, std::size_t n, unsigned char lec) {
    return Form::BlockScans::last_end(p, n, lec);
}

std::int64_t count_line_ends(const unsigned char* p, std::size_t n, unsigned char lec) {
    return Form::BlockScans::count_ends(p, n, lec);
}

std::int64_t walk(const unsigned char* text, std::int64_t base, std::int64_t from, std::int64_t to,
                  const walk::Rules& rules, walk::State& st) {
    return walk::walk_span<Form::Classifier, Form::PlainBlocks>(text, base, from, to, rules, st);
}

std::ptrdiff_t find(const MatchPlan& plan, const unsigned char* text, std::size_t n) {
    return find_text<Form::Filter>(plan, text, n);
}

}  // namespace vyk::scan::VYK_SCAN_SET
