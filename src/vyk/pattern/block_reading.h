// What the expression's text tells of matching it over many lines at once.
// Both readings err one way only: "no" costs speed, never a line.
#pragma once

#include <string_view>

namespace vyk {

// Whether each line the expression matches alone holds the start of a match
// in a run of lines matched as one text (^ and $ at every line end, a CR
// before a line feed part of the end): not where the expression looks behind
// its start or past a line's end (lookbehind, a negative lookahead, \A, \z,
// \G), refers to what it took (backreferences, conditions, recursion), or
// forbids the backtracking that would find the line's match (possessive and
// atomic parts, verbs).
bool matches_lines_in_blocks(std::string_view expr);

// Whether the expression may match a space, as a tab shows: where it might,
// lines with tabs are judged as shown.
bool may_match_space(std::string_view expr);

}  // namespace vyk
