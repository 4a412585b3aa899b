#include "console/terminal/terminfo.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using namespace con::term;

// The address of a cell, whichever way the entry's template is expanded:
// vt100's carries padding, vt52's sends the position as characters.
TEST(Terminfo, CursorAddressFollowsTheEntrysTemplate) {
    struct Case { const char* term; int row, column; const char* bytes; };
    const Case cases[] = {
        {"xterm", 0, 0, "\033[1;1H"},
        {"xterm", 24, 79, "\033[25;80H"},
        {"xterm", 149, 999, "\033[150;1000H"},
        {"vt100", 9, 0, "\033[10;1H"},
        {"vt52", 2, 5, "\033Y\"%"},
    };
    for (const Case& c : cases) {
        Capabilities caps;
        std::string error;
        const int fd = open("/dev/null", O_WRONLY);
        const bool loaded = load_capabilities(c.term, fd, &caps, &error);
        close(fd);
        ASSERT_TRUE(loaded) << c.term << ": " << error;
        EXPECT_EQ(move_to(c.row, c.column), c.bytes) << c.term << " " << c.row << "," << c.column;
    }
}

}  // namespace
