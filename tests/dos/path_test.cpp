// DOS names mapped onto the host.
#include "dos/path.h"

#include <string>
#include <vector>

#include "temp_drive.h"

namespace {

using qxtest::TempDrive;

// The answer carries the names as the host spells them, not as the caller did. Forward slashes and
// a lower-case drive letter work as well.
TEST_F(TempDrive, ExistingComponentsResolveIgnoringCase) {
    write(root_ + "/Quarrx/QuarrX.exe", "x");
    EXPECT_EQ(dos::host_path("Q:\\QUARRX\\QUARRX.EXE"), root_ + "/Quarrx/QuarrX.exe");
    EXPECT_EQ(dos::host_path("q:/quarrx/quarrx.exe"), root_ + "/Quarrx/QuarrX.exe");
}

// GAMES is found as Games, but from NewDir on nothing exists, so the rest stays as the caller
// wrote it. A backslash at the end adds nothing to the path.
TEST_F(TempDrive, MissingComponentsAreKeptAsGiven) {
    write(root_ + "/Games/old.txt", "x");
    EXPECT_EQ(dos::host_path("Q:\\GAMES\\NewDir\\File.Txt"), root_ + "/Games/NewDir/File.Txt");
    EXPECT_EQ(dos::host_path("Q:\\"), root_);
    EXPECT_EQ(dos::host_path("Q:\\GAMES\\"), root_ + "/Games");
}

TEST_F(TempDrive, AnExactMatchWinsOverAnotherCase) {
    write(root_ + "/readme.doc", "a");
    write(root_ + "/README.DOC", "b");
    EXPECT_EQ(dos::host_path("Q:\\README.DOC"), root_ + "/README.DOC");
    // Readme.Doc matches both files but neither exactly. README.DOC sorts first, as 'R' is 52h and
    // 'r' 72h, so the choice does not hang on the order the folder lists them in.
    EXPECT_EQ(dos::host_path("Q:\\Readme.Doc"), root_ + "/README.DOC");  // the smallest, every time
}

// The result stays relative, and a leading backslash is dropped, so it cannot lead to the host's
// own root.
TEST_F(TempDrive, PathsWithoutADriveAreTakenFromTheCurrentDirectory) {
    write(disk_ + "/Quarrx/quarrx.exe", "x");
    EXPECT_EQ(dos::host_path("QUARRX\\QUARRX.EXE"), "Quarrx/quarrx.exe");
    EXPECT_EQ(dos::host_path("\\QUARRX\\QUARRX.EXE"), "Quarrx/quarrx.exe");
    EXPECT_EQ(dos::host_path("README.DOC"), "README.DOC");
    EXPECT_EQ(dos::host_path(""), ".");
}

TEST_F(TempDrive, AnUnmappedDriveHasNoHostPath) {
    EXPECT_EQ(dos::host_path("Z:\\ANY"), std::nullopt);
    EXPECT_EQ(dos::drive_root('z'), std::nullopt);
    EXPECT_EQ(dos::host_path("1:\\ANY"), std::nullopt);
}

TEST_F(TempDrive, DriveCDefaultsUnderTheDataHomeAndIsCreated) {
    const char* saved_c = std::getenv("QX_DRIVE_C");
    // The values are copied because setenv and unsetenv may invalidate what getenv returned.
    // Afterwards the old pointers serve only to tell a variable that was set from one that was
    // not.
    const std::string keep_c = saved_c ? saved_c : "";
    const char* saved_xdg = std::getenv("XDG_DATA_HOME");
    const std::string keep_xdg = saved_xdg ? saved_xdg : "";
    unsetenv("QX_DRIVE_C");
    setenv("XDG_DATA_HOME", (root_ + "/data").c_str(), 1);
    const std::string expected = root_ + "/data/quarrix/drive_c";
    // Asking for a path is enough to create the drive's folder; QUARRX below it is missing and is
    // just added as given.
    EXPECT_EQ(dos::host_path("C:\\QUARRX"), expected + "/QUARRX");
    EXPECT_TRUE(std::filesystem::is_directory(expected));
    if (saved_xdg) setenv("XDG_DATA_HOME", keep_xdg.c_str(), 1); else unsetenv("XDG_DATA_HOME");
    if (saved_c) setenv("QX_DRIVE_C", keep_c.c_str(), 1);
}

// A host folder's ".." is the host's to resolve, even above the drive's
// root; an image's is applied and stops at its root.
TEST(DosComponents, DotDotIsKeptOrAppliedWithinTheRoot) {
    // Repeated or mixed slashes give no empty components. Within the root, A\..\.. takes A, drops
    // it at the first ".." and finds nothing left to drop at the second, so the list ends empty.
    // Kept holds on to "." as well as "..".
    struct Case {
        const char* path;
        std::vector<std::string> kept, within_root;
    };
    const Case cases[] = {
        {"\\\\A//B\\", {"A", "B"}, {"A", "B"}},
        {"A\\.\\B", {"A", ".", "B"}, {"A", "B"}},
        {"A\\B\\..\\C", {"A", "B", "..", "C"}, {"A", "C"}},
        {"\\..\\..\\A", {"..", "..", "A"}, {"A"}},
        {"A\\..\\..", {"A", "..", ".."}, {}},
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dos::components(c.path, dos::DotDot::kept), c.kept) << c.path;
        EXPECT_EQ(dos::components(c.path, dos::DotDot::within_root), c.within_root) << c.path;
    }
}

}  // namespace
