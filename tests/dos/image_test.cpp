// Floppy images as drives: the file services read them through the real
// mtools, from images the test makes with mformat and mcopy.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/thread.h"
#include "dos/drives.h"
#include "dos/files.h"
#include "dos/image.h"
#include "dos/mtools.h"
#include "dos/path.h"
#include "support/floppy_image.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// One byte more than a 4096-byte buffer holds, so reading it whole takes a full block and a rest
// of one byte.
const std::string BIG = std::string(4096, 'a') + "b";

// Makes a fresh image for each test and uses it as the disk for names without a drive letter. Both
// helpers go through the file services, so what they return is what a DOS program would be given.
class ImageDrive : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip leaves SetUp at once and the test body does not run; a failed ASSERT below does
        // the same. TearDown still follows in both cases, so it must cope with a SetUp that
        // stopped halfway.
        if (const std::string why = qxtest::cannot_make_images(); !why.empty()) GTEST_SKIP() << why;
        image = (tmp.path() / "disk.img").string();
        // Z before A: an image hands its names out in its own order.
        ASSERT_EQ(qxtest::make_image(image,
                                     {{"ZED.TXT", "zed"},
                                      {"README.DOC", BIG},
                                      {"\u00a2.TXT", "cents"},  // 9Bh in code page 437, BDh in 850
                                      {"mixed.txt", "stored with lower-case bits"},
                                      {"QUARRX/QUARRX.EXE", "MZ game"}},
                                     tmp.path()),
                  "");
        dos::use_disk_image(image);
        // A value from the caller's environment would add a drive of its own to the tests that
        // look at the image drives.
        unsetenv("QX_DRIVE_Q");
    }
    void TearDown() override {
        dos::use_disk_image("");
        unsetenv("QX_DRIVE_Q");
    }

    // The block carries the search from FINDFIRST to FINDNEXT, and the loop ends at the first call
    // that does not return 0. An empty list can mean no match or no such folder. DOS_ERROR, left
    // by the call that ended the loop, tells which, so read it before calling another file
    // service.
    static std::vector<std::string> found(const char* pattern) {
        std::vector<std::string> names;
        dos::ffblk blk;
        for (int r = dos::FINDFIRST(pattern, &blk, 0); r == 0; r = dos::FINDNEXT(&blk)) names.push_back(blk.ff_name);
        return names;
    }
    // A failed open comes back as text such as "error 2", so a comparison that fails shows the
    // error number. The loop stops at the end of the file and at a failed read alike, so the
    // latter shows as bytes missing from the result.
    static std::string read_whole(const char* name) {
        const int h = dos::OPEN(name, dos::OPEN_READ);
        if (h < 0) return "error " + std::to_string(dos::DOS_ERROR);
        std::string bytes;
        char buf[4096];
        for (int n; (n = dos::READ(h, buf, sizeof buf)) > 0;) bytes.append(buf, static_cast<std::size_t>(n));
        dos::CLOSE(h);
        return bytes;
    }

    qxtest::TempDir tmp{"qx-image-"};
    std::string image;
};

// The names come in the order they were put in, with ZED before README, and not sorted. The folder
// QUARRX is absent from "*.*" because the search asks with attribute 0. The cent sign comes back
// as 9Bh, its place in code page 437, and mixed.txt in capitals.
TEST_F(ImageDrive, TheSearchListsShortNamesInTheImagesOrder) {
    EXPECT_EQ(found("*.*"), (std::vector<std::string>{"ZED.TXT", "README.DOC", "\x9B.TXT", "MIXED.TXT"}));
    EXPECT_EQ(found("*.txt"), (std::vector<std::string>{"ZED.TXT", "\x9B.TXT", "MIXED.TXT"}));
    EXPECT_EQ(found("\\QUARRX\\Q*"), std::vector<std::string>{"QUARRX.EXE"});
    // No match in a folder that exists ends with no more files; a folder that is missing, or is
    // really a file, ends with path not found.
    EXPECT_EQ(found("NOPE.*"), std::vector<std::string>{});
    EXPECT_EQ(dos::DOS_ERROR, dos::ERR_NO_MORE_FILES);
    EXPECT_EQ(found("GONE\\*.*"), std::vector<std::string>{});
    EXPECT_EQ(dos::DOS_ERROR, dos::ERR_PATH_NOT_FOUND);
    EXPECT_EQ(found("README.DOC\\*.*"), std::vector<std::string>{}) << "a file is no directory";
    EXPECT_EQ(dos::DOS_ERROR, dos::ERR_PATH_NOT_FOUND);
}

TEST_F(ImageDrive, FilesReadInBlocksFromAPrivateCopy) {
    const int h = dos::OPEN("readme.doc", dos::OPEN_READ | dos::OPEN_BINARY | dos::OPEN_DENY_NONE);
    ASSERT_GE(h, 0);
    EXPECT_EQ(dos::FILELENGTH(h), 4097);
    char buf[4096];
    EXPECT_EQ(dos::LSEEK(h, 4096, SEEK_SET), 4096);
    EXPECT_EQ(dos::READ(h, buf, sizeof buf), 1);
    EXPECT_EQ(buf[0], 'b');
    // Going back to the start after reading the tail shows that the handle can be read in any
    // order, not just once from front to back.
    EXPECT_EQ(dos::LSEEK(h, 0, SEEK_SET), 0);
    EXPECT_EQ(dos::READ(h, buf, sizeof buf), 4096);
    EXPECT_EQ(dos::CLOSE(h), 0);
    EXPECT_EQ(read_whole("QUARRX\\QUARRX.EXE"), "MZ game");
    // The dots are worked out inside the image: quarrx is entered, left again by "..", and "."
    // changes nothing, so the name comes to QUARRX\QUARRX.EXE.
    EXPECT_EQ(read_whole("\\quarrx\\..\\QUARRX\\.\\quarrx.exe"), "MZ game");
    EXPECT_EQ(read_whole("\x9B.TXT"), "cents");
    EXPECT_EQ(dos::host_path("README.DOC"), std::nullopt) << "no host file stands for it";
}

// The root is told as a file not found, though the folder QUARRX gives access denied. OPEN does
// not expand wildcards, so *.DOC is not found even with README.DOC there. A file used as a folder
// is a path not found.
TEST_F(ImageDrive, FailedOpensTellMissingFromOtherFailures) {
    const struct {
        const char* name;
        int error;
    } cases[] = {
        {"MISSING.TXT", dos::ERR_FILE_NOT_FOUND},  {"NODIR\\MISSING.TXT", dos::ERR_PATH_NOT_FOUND},
        {"QUARRX", dos::ERR_ACCESS_DENIED},        {"\\", dos::ERR_FILE_NOT_FOUND},
        {"*.DOC", dos::ERR_FILE_NOT_FOUND},        {"README.DOC\\X", dos::ERR_PATH_NOT_FOUND},
    };
    for (const auto& c : cases) {
        dos::DOS_ERROR = 0;
        EXPECT_EQ(dos::OPEN(c.name, dos::OPEN_READ), -1) << c.name;
        EXPECT_EQ(dos::DOS_ERROR, c.error) << c.name;
    }
}

TEST_F(ImageDrive, ALetterNamingAFileIsThatImage) {
    // SetUp made the image the disk for names without a letter. That is undone first, so that only
    // the variable can lead to it.
    dos::use_disk_image("");
    setenv("QX_DRIVE_Q", image.c_str(), 1);
    EXPECT_EQ(read_whole("Q:\\ZED.TXT"), "zed");
    // With no backslash after the colon the name is still taken from the image's root, and neither
    // the letter nor the folder depends on case.
    EXPECT_EQ(found("q:quarrx\\*.exe"), std::vector<std::string>{"QUARRX.EXE"});
    // The reason depends on the drive alone: no GAMES was put into the image. An empty answer
    // means the place is not write-protected.
    EXPECT_EQ(dos::write_protected("Q:\\GAMES"), "drive Q: is a floppy image (" + image + "), which is only read");
    EXPECT_EQ(dos::write_protected("GAMES"), "") << "the disk is the current directory again";
    // An ASSERT, because the next line indexes the first element and must not run on an empty
    // list.
    ASSERT_EQ(dos::image_drives().size(), 1u);
    EXPECT_EQ(dos::image_drives()[0].letter, 'Q');
}

// The user's own mtools settings change how mtools prints names; they are
// kept out.
TEST_F(ImageDrive, TheUsersMtoolsSettingsAreKeptOut) {
    // The settings are planted in three places: .mtoolsrc in HOME, the file MTOOLSRC names, and a
    // variable of its own. Had the code page 850 got through, the cent sign would come back as BDh
    // and not 9Bh.
    const fs::path home = tmp.path() / "home";
    fs::create_directories(home);
    std::ofstream(home / ".mtoolsrc") << "MTOOLS_LOWER_CASE=1\ndefault_codepage=850\n";
    const fs::path rc = tmp.path() / "rc";
    std::ofstream(rc) << "MTOOLS_LOWER_CASE=1\n";
    // Copied into a string before setenv, which may invalidate the pointer getenv returned.
    const std::string old_home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", home.c_str(), 1);
    setenv("MTOOLSRC", rc.c_str(), 1);
    setenv("MTOOLS_LOWER_CASE", "1", 1);
    // Searched while the planted settings are in force and compared only after they are taken
    // back, so they cannot reach a later test.
    const auto names = found("*.TXT");
    setenv("HOME", old_home.c_str(), 1);
    unsetenv("MTOOLSRC");
    unsetenv("MTOOLS_LOWER_CASE");
    EXPECT_EQ(names, (std::vector<std::string>{"ZED.TXT", "\x9B.TXT", "MIXED.TXT"}));
}

TEST_F(ImageDrive, WhatCannotBeADrive) {
    const std::string dir = tmp.path().string();
    // The unnamed stream is closed at the end of its statement, so the bytes are in the file
    // before its path is returned.
    const auto write = [&](const char* name, const std::string& bytes) {
        std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
        return dir + "/" + name;
    };
    std::ifstream whole(image, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    // The first 100000 bytes still hold the boot sector, so the full size can be read from it: 80
    // tracks * 2 sides * 18 sectors * 512 bytes = 1474560. The untouched image comes first, to
    // show that its bytes alone raise no complaint.
    const struct {
        std::string image, why;
    } cases[] = {
        {image, ""},
        {write("cut.img", bytes.substr(0, 100000)), "truncated: 100000 bytes of the 1474560 its boot sector gives"},
        {write("text.img", std::string(2000, 'x') + "\n"), "not a FAT floppy image (non DOS media)"},
        {write("empty.img", ""), "not a FAT floppy image (could not read boot sector)"},
        {dir + "/none.img", "No such file or directory"},
        {dir, "not a floppy image: not a regular file"},
    };
    for (const auto& c : cases) EXPECT_EQ(dos::image_problem(c.image), c.why) << c.image;

    const std::string path = std::getenv("PATH");
    // The folder holds images but no mtools programs, so none can be found. The same image passed
    // in the table above, so the new answer comes from PATH alone.
    setenv("PATH", dir.c_str(), 1);
    EXPECT_EQ(dos::image_problem(image), dos::MTOOLS_MISSING);
    dos::use_disk_image(image);
    EXPECT_EQ(dos::image_drives_problem(), image + ": " + dos::MTOOLS_MISSING);
    setenv("PATH", path.c_str(), 1);
    // With PATH back the problem is gone without naming the image again, so it is looked for at
    // each call and not remembered.
    EXPECT_EQ(dos::image_drives_problem(), "");
}

// DOSBox mounts FAT images as floppies up to 2.88 MB and refuses a larger one
// with nothing run; mtools reads both, so the size alone tells.
TEST_F(ImageDrive, AnImageLargerThanAFloppyCannotBeADrive) {
    // The limit is 80 tracks * 2 sides * 36 sectors * 512 bytes = 2949120, which 2880.img meets
    // exactly and may. One track more, 81 * 2 * 36 * 512 = 2985984, is refused. The 21-sector disk
    // comes to 1720320 bytes, an unusual layout but within the limit.
    const struct {
        const char* name;
        std::vector<std::string> geometry;
        std::string why;
    } cases[] = {
        {"2880.img", {"-f", "2880"}, ""},
        {"dmf.img", {"-t", "80", "-h", "2", "-n", "21"}, ""},
        {"over.img", {"-t", "81", "-h", "2", "-n", "36"},
         "larger than a floppy: 2985984 bytes, where DOSBox mounts at most 2949120 (2.88 MB)"},
        {"fat16.img", qxtest::HARD_DISK_20MB,
         "larger than a floppy: 20971520 bytes, where DOSBox mounts at most 2949120 (2.88 MB)"},
    };
    for (const auto& c : cases) {
        const std::string made = (tmp.path() / c.name).string();
        ASSERT_EQ(qxtest::make_image(made, {{"README.DOC", "text"}}, tmp.path(), c.geometry), "") << c.name;
        EXPECT_EQ(dos::image_problem(made), c.why) << c.name;
    }
    setenv("QX_DRIVE_Q", (tmp.path() / "fat16.img").c_str(), 1);
    // rfind with position 0 tries the start alone, so this asks whether the message begins with
    // the image's path and then the reason.
    EXPECT_EQ(dos::image_drives_problem().rfind((tmp.path() / "fat16.img").string() + ": larger than a floppy", 0), 0u);
}

TEST_F(ImageDrive, AReadOnlyImageIsRead) {
    // Without write permission an ordinary user can open the image for reading only, so neither
    // the check nor the reading may ask for more.
    chmod(image.c_str(), 0444);
    EXPECT_EQ(dos::image_problem(image), "");
    EXPECT_EQ(read_whole("ZED.TXT"), "zed");
}

// mtools may be run from a thread, whose blocked signals a program keeps
// across exec: it must still end on Ctrl+C. A stand-in on PATH interrupts
// itself.
TEST(Mtools, RunFromAThreadTheyStillEndOnCtrlC) {
    const qxtest::TempDir dir("qx-mtools-");
    // PATH will hold this folder alone. The script still runs, because its shell is named by a
    // full path and kill and exit are built into it.
    std::ofstream(dir.path() / "mdir") << "#!/bin/sh\nkill -INT $$\nexit 7\n";
    fs::permissions(dir.path() / "mdir", fs::perms::owner_all);
    const std::string path = std::getenv("PATH");
    setenv("PATH", dir.path().c_str(), 1);
    dos::MtoolsRun run;
    std::string output;
    // join comes before run and output are looked at or go out of scope, since the thread writes
    // both through references.
    con::start_thread([&] { run = dos::run_mtools({"mdir"}, &output); }).join();
    setenv("PATH", path.c_str(), 1);
    ASSERT_TRUE(run.started);
    // A signal's end is told as -1. Had SIGINT stayed blocked, the script would have gone on to
    // its exit 7.
    EXPECT_EQ(run.status, -1) << "it ended by itself, not by the signal";
}

}  // namespace
