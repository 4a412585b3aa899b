// The text every match of an expression holds, found by reading the
// expression: the fast scan looks for it first, so that only the lines that
// hold it are given to the expression matcher. The library itself tells no
// more than a first or a last character.
#pragma once

#include <string>
#include <string_view>

namespace vyk {

// The longest run of plain characters outside any group that every match
// holds side by side; empty when there is none or the expression is beyond
// this reading (an alternation at its top, an inline option). caseless: the
// run keeps only characters whose other case the scan folds as the matcher
// does (ASCII, and in UTF-8 not k or s, which Unicode folds with signs
// beyond it). utf: a character is a UTF-8 sequence, else a byte.
std::string required_literal(std::string_view expr, bool caseless, bool utf);

}  // namespace vyk
