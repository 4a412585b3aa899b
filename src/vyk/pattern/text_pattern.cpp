#include "vyk/pattern/text_pattern.h"

#include <algorithm>

#include "vyk/pattern/pcre2_library.h"
#include "vyk/pattern/required_literal.h"

namespace vyk {

std::unique_ptr<TextPattern> TextPattern::compile(std::string_view expr, bool caseless, bool utf) {
    const Pcre2Calls* pcre = pcre2_calls();
    if (!pcre) return nullptr;
    std::uint32_t options = caseless ? PCRE2_CASELESS : 0;
    // Unicode properties for \w and \d would slow every match; ASCII's serve.
    if (utf) options |= PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre->compile(reinterpret_cast<PCRE2_SPTR>(expr.data()), expr.size(), options, &error,
                                     &offset, nullptr);
    if (!code) return nullptr;
    std::unique_ptr<TextPattern> p(new TextPattern);
    p->code_ = code;
    // Without the JIT the interpreter matches the same, slower.
    pcre->jit_compile(code, PCRE2_JIT_COMPLETE);
    p->match_data_ = pcre->match_data_create(code, nullptr);
    if (!p->match_data_) return nullptr;
    p->literal_ = required_literal(expr, caseless, utf);
    p->caseless_ = caseless;
    return p;
}

TextPattern::~TextPattern() {
    const Pcre2Calls* pcre = pcre2_calls();
    if (!pcre) return;
    if (match_data_) pcre->match_data_free(static_cast<pcre2_match_data*>(match_data_));
    if (code_) pcre->code_free(static_cast<pcre2_code*>(code_));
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
