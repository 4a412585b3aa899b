#include "vyk/pattern/text_pattern.h"

#include <algorithm>

#include "vyk/pattern/block_reading.h"
#include "vyk/pattern/pcre2_library.h"
#include "vyk/pattern/required_literal.h"

namespace vyk {

namespace {

// The code and its match data, or nulls.
bool compile_with(const Pcre2Calls* pcre, std::string_view expr, std::uint32_t options, void** code, void** data) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* c = pcre->compile(reinterpret_cast<PCRE2_SPTR>(expr.data()), expr.size(), options, &error, &offset,
                                  nullptr);
    if (!c) return false;
    *code = c;
    // Without the JIT the interpreter matches the same, slower.
    pcre->jit_compile(c, PCRE2_JIT_COMPLETE);
    *data = pcre->match_data_create(c, nullptr);
    return *data != nullptr;
}

}  // namespace

std::unique_ptr<TextPattern> TextPattern::compile(std::string_view expr, bool caseless, bool utf) {
    const Pcre2Calls* pcre = pcre2_calls();
    if (!pcre) return nullptr;
    std::uint32_t options = caseless ? PCRE2_CASELESS : 0;
    // Unicode properties for \w and \d would slow every match; ASCII's serve.
    if (utf) options |= PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
    std::unique_ptr<TextPattern> p(new TextPattern);
    if (!compile_with(pcre, expr, options, &p->code_, &p->match_data_)) return nullptr;
    // The record reads drop a CR before the line feed: the block's line
    // ends take it in.
    if (matches_lines_in_blocks(expr))
        compile_with(pcre, "(*ANYCRLF)" + std::string(expr), options | PCRE2_MULTILINE, &p->block_code_,
                     &p->block_data_);
    p->may_take_space_ = may_match_space(expr);
    p->literal_ = required_literal(expr, caseless, utf);
    p->caseless_ = caseless;
    return p;
}

TextPattern::~TextPattern() {
    const Pcre2Calls* pcre = pcre2_calls();
    if (!pcre) return;
    for (void* data : {match_data_, block_data_})
        if (data) pcre->match_data_free(static_cast<pcre2_match_data*>(data));
    for (void* code : {code_, block_code_})
        if (code) pcre->code_free(static_cast<pcre2_code*>(code));
}

int TextPattern::find_in_block(const unsigned char* text, std::size_t n, std::size_t from, std::size_t to,
                               bool line_end, PatternMatch* found) const {
    const Pcre2Calls* pcre = pcre2_calls();
    auto* data = static_cast<pcre2_match_data*>(block_data_);
    static const unsigned char none = 0;
    if (n == 0) text = &none;
    const int r = pcre->match(static_cast<pcre2_code*>(block_code_), text, n, from, line_end ? 0 : PCRE2_NOTEOL,
                              data, nullptr);
    if (r == PCRE2_ERROR_NOMATCH) return 0;
    if (r < 0) return -1;
    const PCRE2_SIZE* ov = pcre->ovector(data);
    if (ov[0] >= to) return 0;
    found->begin = ov[0];
    found->end = ov[1];
    return 1;
}

bool TextPattern::find(const unsigned char* text, std::size_t n, std::size_t from, bool line_start, bool line_end,
                       PatternMatch* found) const {
    const Pcre2Calls* pcre = pcre2_calls();
    const std::uint32_t options = (line_start ? 0 : PCRE2_NOTBOL) | (line_end ? 0 : PCRE2_NOTEOL);
    auto* data = static_cast<pcre2_match_data*>(match_data_);
    static const unsigned char none = 0;
    if (n == 0) text = &none;
    // An error (a match limit met) counts as no match: the search goes on.
    if (pcre->match(static_cast<pcre2_code*>(code_), text, n, from, options, data, nullptr) < 0) return false;
    const PCRE2_SIZE* ov = pcre->ovector(data);
    // \K may put a match's start behind its end.
    found->begin = std::min(ov[0], ov[1]);
    found->end = ov[1];
    return true;
}

bool has_expression_syntax(std::string_view expr) {
    return expr.find_first_of("\\^$.[]|()?*+{}") != std::string_view::npos;
}

}  // namespace vyk
