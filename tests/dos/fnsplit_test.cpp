// FNSPLIT and FNMERGE.
#include <gtest/gtest.h>

#include <string>

#include "dos/files.h"

namespace {

// The parts field is the set of flags FNSPLIT returns for what it found, wildcards included.
struct SplitCase {
    const char* path;
    const char *drive, *dir, *name, *ext;
    int parts;
};

TEST(Fnsplit, TakesAPathApart) {
    // Each part keeps its mark: the colon, the last slash, the dot. The extension starts at the
    // last dot, so a.b.c gives "a.b" and ".c", but a closing ".." is a name with no extension.
    const SplitCase cases[] = {
        {"C:\\QUARRX\\README.DOC", "C:", "\\QUARRX\\", "README", ".DOC", dos::DRIVE | dos::DIRECTORY | dos::FILENAME | dos::EXTENSION},
        {"*.DOC", "", "", "*", ".DOC", dos::FILENAME | dos::EXTENSION | dos::WILDCARDS},
        {"A:NAME", "A:", "", "NAME", "", dos::DRIVE | dos::FILENAME},
        {"dir/sub/", "", "dir/sub/", "", "", dos::DIRECTORY},
        {"..\\..", "", "..\\", "..", "", dos::DIRECTORY | dos::FILENAME},
        {"a.b.c", "", "", "a.b", ".c", dos::FILENAME | dos::EXTENSION},
        {"a_long_host_name.document", "", "", "a_long_host_name", ".document", dos::FILENAME | dos::EXTENSION},
        {"", "", "", "", "", 0},
    };
    for (const SplitCase& c : cases) {
        std::string drive, dir, name, ext;
        EXPECT_EQ(dos::FNSPLIT(c.path, &drive, &dir, &name, &ext), c.parts) << c.path;
        EXPECT_EQ(drive, c.drive) << c.path;
        EXPECT_EQ(dir, c.dir) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
        EXPECT_EQ(ext, c.ext) << c.path;
        // As the marks stay with the parts, joining them must give back the same path, forward
        // slashes included.
        std::string joined;
        dos::FNMERGE(&joined, drive, dir, name, ext);
        EXPECT_EQ(joined, c.path);
    }
}

TEST(Fnmerge, AddsTheMissingMarksAndSkipsAbsentParts) {
    std::string path;
    // The colon, the backslash and the dot are added where a part lacks them. An empty part adds
    // no mark, so a name alone stays as it is.
    dos::FNMERGE(&path, "C", "QUARRX", "README", "DOC");
    EXPECT_EQ(path, "C:QUARRX\\README.DOC");
    dos::FNMERGE(&path, "", "", "README", "");
    EXPECT_EQ(path, "README");
}

}  // namespace
