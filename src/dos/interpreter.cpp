/*
 * Splits a command line at spaces and tabs and picks the handler by its first word, matched
 * ignoring case: MD or MKDIR, COPY, or else a program to run.
 */
#include "dos/interpreter.h"

#include <string>
#include <vector>

#include "dos/commands.h"
#include "dos/path.h"

namespace dos {

namespace {

std::vector<std::string> words_of(const char* line) {
    std::vector<std::string> words;
    std::string word;
    for (const char* p = line;; ++p) {
        // The closing NUL ends a word too, so the last one is stored before the return.
        if (*p == ' ' || *p == '\t' || *p == '\0') {
            if (!word.empty()) words.push_back(word);
            word.clear();
            if (*p == '\0') return words;
        } else {
            word += *p;
        }
    }
}

}  // namespace

int run_builtin_command(const char* line) {
    if (!line) return -1;
    std::vector<std::string> words = words_of(line);
    if (words.empty()) return 0;
    const std::string name = words.front();
    if (same_name(name, "MD") || same_name(name, "MKDIR")) {
        words.erase(words.begin());
        return run_md(words);
    }
    if (same_name(name, "COPY")) {
        words.erase(words.begin());
        return run_copy(words);
    }
    // The program's name stays in words here, unlike for MD and COPY.
    return run_named_program(words, line);
}

}  // namespace dos
