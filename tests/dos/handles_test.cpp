// OPEN, READ, LSEEK, FILELENGTH and the error numbers.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "dos/files.h"
#include "temp_drive.h"

namespace {

using qxtest::TempDrive;

// The buffer is one byte smaller than the file, so the first read fills it and the second gets the
// single 'b' that is left. A read at the end gives 0, which is not the -1 of a failure.
TEST_F(TempDrive, AFileOf4097BytesReadsAsAFullBlockThenOneByte) {
    write(root_ + "/Big.Txt", std::string(4096, 'a') + "b");
    const int h = dos::OPEN("Q:\\BIG.TXT", dos::OPEN_READ | dos::OPEN_BINARY);
    ASSERT_GE(h, 0);
    EXPECT_EQ(dos::FILELENGTH(h), 4097);
    char buf[4096];
    EXPECT_EQ(dos::LSEEK(h, 0, SEEK_SET), 0);
    EXPECT_EQ(dos::READ(h, buf, sizeof buf), 4096);
    EXPECT_EQ(dos::LSEEK(h, 4096, SEEK_SET), 4096);
    EXPECT_EQ(dos::READ(h, buf, sizeof buf), 1);
    EXPECT_EQ(buf[0], 'b');
    EXPECT_EQ(dos::READ(h, buf, sizeof buf), 0);
    // 1LL << 33 needs more than 32 bits, so an offset narrowed to int on its way in or out would
    // not come back equal.
    EXPECT_EQ(dos::LSEEK(h, 1LL << 33, SEEK_SET), 1LL << 33);  // past the end: a read gives 0
    EXPECT_EQ(dos::READ(h, buf, sizeof buf), 0);
    EXPECT_EQ(dos::CLOSE(h), 0);
    // A closed handle's number is refused by READ and LSEEK alike. DOS_ERROR is looked at once,
    // after the seek.
    EXPECT_EQ(dos::READ(h, buf, sizeof buf), -1);
    EXPECT_EQ(dos::LSEEK(h, 0, SEEK_SET), -1);
    EXPECT_EQ(dos::DOS_ERROR, dos::ERR_BAD_HANDLE);
}

TEST_F(TempDrive, AHandleOnAnOpenDescriptorSharesItsFileAndOffset) {
    write(root_ + "/a.txt", "abcdefgh");
    const int fd = ::open((root_ + "/a.txt").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    char buf[8] = {};
    // This read moves the descriptor's own offset to 3, past "abc". The handle then reads bytes 3
    // and 4, "de", and after a seek to 0 the first two again.
    ASSERT_EQ(::read(fd, buf, 3), 3);
    const int h = dos::OPEN_DESCRIPTOR(fd);
    ASSERT_GE(h, 0);
    EXPECT_NE(h, fd);
    EXPECT_EQ(dos::LSEEK(h, 3, SEEK_SET), 3);
    EXPECT_EQ(dos::READ(h, buf, 2), 2);
    EXPECT_EQ(std::string(buf, 2), "de");
    EXPECT_EQ(dos::LSEEK(h, 0, SEEK_SET), 0);
    EXPECT_EQ(dos::READ(h, buf, 2), 2);
    EXPECT_EQ(std::string(buf, 2), "ab");
    EXPECT_EQ(dos::CLOSE(h), 0);
    // pread takes its own offset, so it works wherever the handle's reads and seeks ended. Offset
    // 7 is the last of the eight bytes.
    EXPECT_EQ(::pread(fd, buf, 1, 7), 1);  // the descriptor stays open
    ::close(fd);

    // A failure says its own error, whatever an earlier call left.
    dos::DOS_ERROR = dos::ERR_FILE_NOT_FOUND;
    // The number in fd was closed just above and nothing has been opened since, so it names no
    // open descriptor here.
    EXPECT_EQ(dos::OPEN_DESCRIPTOR(fd), -1);
    EXPECT_EQ(dos::DOS_ERROR, dos::ERR_BAD_HANDLE);
}

struct OpenFailure {
    const char* name;
    int error;
};

// A missing last component is a file not found, while a missing folder before it is a path not
// found. Writing Sub/here.txt makes SUB a folder, so that opening it fails for being a directory
// and not for being absent.
TEST_F(TempDrive, FailedOpensTellMissingFromOtherFailures) {
    write(root_ + "/Sub/here.txt", "x");
    const OpenFailure cases[] = {{"Q:\\MISSING.TXT", dos::ERR_FILE_NOT_FOUND},
                                 {"Q:\\NODIR\\MISSING.TXT", dos::ERR_PATH_NOT_FOUND},
                                 {"Q:\\SUB", dos::ERR_ACCESS_DENIED},  // a directory
                                 {"Z:\\ANY.TXT", dos::ERR_INVALID_DRIVE},
                                 {"", dos::ERR_FILE_NOT_FOUND}};
    for (const OpenFailure& c : cases) {
        // Cleared for each row, or the error left by the row before could pass for this one's.
        dos::DOS_ERROR = 0;
        EXPECT_EQ(dos::OPEN(c.name, dos::OPEN_READ), -1) << c.name;
        EXPECT_EQ(dos::DOS_ERROR, c.error) << c.name;
    }
}

TEST_F(TempDrive, AnUnreadableFileFailsWithAccessDenied) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the super-user";
    write(root_ + "/locked.txt", "x");
    // Mode 0 takes the read permission from the owner too, so the file is found but cannot be
    // opened.
    chmod((root_ + "/locked.txt").c_str(), 0);
    EXPECT_EQ(dos::OPEN("Q:\\LOCKED.TXT", dos::OPEN_READ), -1);
    EXPECT_EQ(dos::DOS_ERROR, dos::ERR_ACCESS_DENIED);
}

// The second open succeeds on the same file, so the first is refused for its access code alone.
// The binary and deny-none bits may go along with reading.
TEST_F(TempDrive, OnlyReadingIsOffered) {
    write(root_ + "/a.txt", "x");
    EXPECT_EQ(dos::OPEN("Q:\\A.TXT", 0x0002), -1);
    EXPECT_EQ(dos::DOS_ERROR, dos::ERR_BAD_ACCESS_CODE);
    const int h = dos::OPEN("Q:\\A.TXT", dos::OPEN_READ | dos::OPEN_BINARY | dos::OPEN_DENY_NONE);
    EXPECT_GE(h, 0);
    dos::CLOSE(h);
}

// A plain open of a FIFO for reading waits until some process opens it for writing. None does
// here, so an OPEN that waited would hang the test.
TEST_F(TempDrive, AFifoIsRefusedWithoutWaiting) {
    ASSERT_EQ(mkfifo((root_ + "/pipe").c_str(), 0600), 0);
    EXPECT_EQ(dos::OPEN("Q:\\PIPE", dos::OPEN_READ), -1);
    EXPECT_EQ(dos::DOS_ERROR, dos::ERR_ACCESS_DENIED);
}

}  // namespace
