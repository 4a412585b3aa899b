/*
 * Finds the end of a class by stepping over the members that may hold a ']' themselves, as in
 * []a], [\]] and [[:digit:]].
 */
#include "vyk/pattern/expression_class.h"

namespace vyk {

std::size_t expression_class_end(std::string_view e, std::size_t i) {
    std::size_t j = i + 1;
    if (j < e.size() && e[j] == '^') ++j;
    if (j < e.size() && e[j] == ']') ++j;
    while (j < e.size() && e[j] != ']') {
        if (e[j] == '\\') {
            j += 2;
            continue;
        }
        if (e.substr(j, 2) == "[:") {
            const std::size_t end = e.find(":]", j + 2);
            if (end != std::string_view::npos) {
                j = end + 2;
                continue;
            }
        }
        ++j;
    }
    // A backslash as the last character puts j past the end; this brings the result back to
    // e.size().
    return j < e.size() ? j + 1 : e.size();
}

}  // namespace vyk
