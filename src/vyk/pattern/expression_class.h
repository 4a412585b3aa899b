// The reading of a [...] class that the expression readers share.
#pragma once

#include <cstddef>
#include <string_view>

namespace vyk {

// Passes over the class whose '[' is at e[i] (a ']' first is a member, as
// are escapes and [:name:]); returns the index behind its ']', or e.size().
std::size_t expression_class_end(std::string_view e, std::size_t i);

}  // namespace vyk
