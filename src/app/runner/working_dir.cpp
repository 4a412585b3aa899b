#include "working_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace app {

namespace {

// A relative path in the environment keeps naming the same file after the
// current directory changes. Settings that name a program or a font by a bare
// name are looked up elsewhere, so only a name with a slash is anchored.
void anchor(const char* var, const std::string& cwd, bool bare_names_too) {
    const char* value = std::getenv(var);
    if (!value || !*value || *value == '/') return;
    if (!bare_names_too && !std::strchr(value, '/')) return;
    setenv(var, (cwd + "/" + value).c_str(), 1);
}

}  // namespace

bool enter_directory(const std::string& dir) {
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return false;
    if (chdir(dir.c_str()) != 0) return false;
    for (const char* file : {"QX_KEYS", "QX_SCREEN_OUT", "QX_SCREEN_RECORD"}) anchor(file, cwd, true);
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string var = std::string("QX_DRIVE_") + letter;
        anchor(var.c_str(), cwd, true);
    }
    for (const char* named : {"QX_DOSBOX", "QX_FONT", "COMSPEC"}) anchor(named, cwd, false);
    return true;
}

}  // namespace app
