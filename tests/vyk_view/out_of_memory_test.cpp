// The viewer takes its buffers with the non-throwing new; here that new can be
// made to fail from the n-th request on.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "viewer_fixture.h"
#include "vyk/scan/scan.h"

namespace {
int g_grants_left = -1;  // -1: every request is granted
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (g_grants_left == 0) return nullptr;
    if (g_grants_left > 0) --g_grants_left;
    try {
        return ::operator new[](size);
    } catch (...) {
        return nullptr;
    }
}

namespace {

class OutOfMemory : public vyktest::ViewerTest {
protected:
    void TearDown() override {
        g_grants_left = -1;
        ViewerTest::TearDown();
    }
};

TEST_F(OutOfMemory, EachBufferFailingEndsTheViewingCleanly) {
    write_file("R.TXT", "text\n");
    for (int granted = 0; granted < 5; ++granted) {
        SCOPED_TRACE(granted);
        con::model() = con::Screen{};
        script("Space");
        g_grants_left = granted;
        EXPECT_TRUE(view("R.TXT"));
        g_grants_left = -1;
        EXPECT_EQ(row_text(1, 1, 20), "Insufficient memory.");
        EXPECT_EQ(con::model().cur_y, 2);  // the message's line feed
        EXPECT_EQ(backend.keys_left(), 0u);  // and a key wait
        EXPECT_EQ(vyk::FILE_BUFF_PTR, nullptr);
        EXPECT_EQ(vyk::SCREEN_SAVE_PTR, nullptr);
        EXPECT_EQ(vyk::DOS_SCREEN_SAVE_PTR, nullptr);
        EXPECT_EQ(vyk::FILELIST_PTR, nullptr);
        EXPECT_EQ(vyk::SCAN_BUFF_PTR, nullptr);
    }
    // With memory the viewer works again.
    EXPECT_FALSE(view("R.TXT"));
    EXPECT_EQ(window_row(1), "text");
}

}  // namespace
