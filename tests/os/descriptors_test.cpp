// Writing a buffer whole and reading a descriptor to its end.
#include "os/descriptors.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

namespace {

// Exercises the os:: calls that write a whole buffer and read to the end, using memory files, a
// pipe and device nodes. A write returns 0 or an errno value; a read returns a ReadEnd, whose err
// holds the errno and whose reading tells a failed read from a callback that stopped. Tests that
// check content go through contents, which rewinds first because a write leaves the position at
// its end, so it also moves the descriptor's position.
std::string contents(int fd) {
    std::string text;
    lseek(fd, 0, SEEK_SET);
    EXPECT_EQ(os::append_rest(fd, &text).err, 0);
    return text;
}

TEST(WriteAll, AFullDeviceIsAnErrorNotAShortSuccess) {
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (full < 0) GTEST_SKIP() << "no /dev/full";
    const std::string data(100000, 'x');
    EXPECT_EQ(os::write_all(full, data.data(), data.size()), ENOSPC);
    close(full);
}

TEST(WriteAll, AtAnOffsetWritesThereAndLeavesThePosition) {
    const int fd = memfd_create("write_all", MFD_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(os::write_all(fd, "hello world", 11), 0);
    ASSERT_EQ(os::write_all(fd, "WORLD", 5, 6), 0);
    // Checked before contents, which moves the position. The 5 bytes at offset 6 replace "world",
    // yet the position stays at 11, where the first write left it.
    EXPECT_EQ(lseek(fd, 0, SEEK_CUR), 11);
    EXPECT_EQ(contents(fd), "hello WORLD");
    close(fd);
}

// A descriptor someone made non-blocking (the terminal or a pipe is shared
// with other programs) is waited on while full, not given up.
TEST(WriteAll, ANonBlockingPipeThatFillsUpTakesEverything) {
    int p[2];
    ASSERT_EQ(pipe2(p, O_CLOEXEC | O_NONBLOCK), 0);
    // pipe2 made both ends non-blocking. The reading end has to block, or an empty pipe would fail
    // the read and end the reader's loop early.
    fcntl(p[0], F_SETFL, 0);
    // 1 MiB, well past a pipe's usual 64 KiB, so the writer meets a full pipe.
    const std::string data(1 << 20, 'q');
    std::string got;
    std::thread reader([&] {
        char buf[4096];
        for (ssize_t n; (n = read(p[0], buf, sizeof buf)) > 0;) got.append(buf, static_cast<std::size_t>(n));
    });
    EXPECT_EQ(os::write_all(p[1], data.data(), data.size()), 0);
    // Closing the writing end gives the reader its end of file; joining first would wait forever.
    close(p[1]);
    reader.join();
    close(p[0]);
    EXPECT_EQ(got.size(), data.size());
}

TEST(ReadThrough, ReadsPastOneBufferToTheEnd) {
    const int fd = memfd_create("read_through", MFD_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::string data;
    // Counting numbers make a lost, repeated or swapped block show up in the comparison.
    for (int i = 0; data.size() < 200000; ++i) data += std::to_string(i) + ",";
    ASSERT_EQ(os::write_all(fd, data.data(), data.size()), 0);
    EXPECT_EQ(contents(fd), data);
    close(fd);
}

TEST(ReadThrough, TellsAFailedReadFromATakeThatStopped) {
    const int fd = memfd_create("read_through", MFD_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(os::write_all(fd, "some bytes", 10), 0);
    lseek(fd, 0, SEEK_SET);
    int takes = 0;
    const os::ReadEnd stopped = os::read_through(fd, [&](const unsigned char*, std::size_t) {
        ++takes;
        // A nonzero return ends the reading and comes back as err.
        return ENOSPC;
    });
    EXPECT_EQ(stopped.err, ENOSPC);
    EXPECT_FALSE(stopped.reading);
    EXPECT_EQ(takes, 1);
    close(fd);

    const int write_only = open("/dev/null", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(write_only, 0);
    // The descriptor is open for writing only, so the read itself fails with EBADF and reading is
    // true.
    const os::ReadEnd failed = os::read_through(write_only, [](const unsigned char*, std::size_t) { return 0; });
    EXPECT_EQ(failed.err, EBADF);
    EXPECT_TRUE(failed.reading);
    close(write_only);
}

}  // namespace
