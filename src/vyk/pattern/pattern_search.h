// The pager's search by regular expression: a text with an expression's
// syntax that compiles is matched as one, any other as the plain text.
#pragma once

#include "vyk/find.h"

namespace vyk {

// The pager's matcher for expressions, taking `plain` for plain text.
PagerMatcher pattern_matcher(const PagerMatcher& plain);

}  // namespace vyk
