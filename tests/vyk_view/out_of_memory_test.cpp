// The viewer takes its buffers with the non-throwing new; here that new can be
// made to fail from the n-th request on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "viewer_fixture.h"
#include "vyk/scan/scan.h"
#include "vyk/state.h"

namespace {
int g_grants_left = -1;  // -1: every request is granted
bool g_throwing_new_fails = false;
}

// Both kinds of new[] take from malloc, so that the throwing one can be made
// to fail without the other.
void* operator new[](std::size_t size) {
    void* p = g_throwing_new_fails ? nullptr : std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    return p;
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (g_grants_left == 0) return nullptr;
    if (g_grants_left > 0) --g_grants_left;
    return std::malloc(size ? size : 1);
}

void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

class OutOfMemory : public vyktest::ViewerTest {
protected:
    void TearDown() override {
        g_grants_left = -1;
        g_throwing_new_fails = false;
        vyk::NAMED_FILES.clear();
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

// The file's first bytes that choose how it is shown are read into a buffer
// the viewer holds already: nothing past its buffers is asked for.
TEST_F(OutOfMemory, TheEncodingIsGuessedWithoutMemoryOfItsOwn) {
    write_file("U.TXT", "caf\xC3\xA9\n");
    vyk::NamedFile file;
    file.path = file.shown = "U.TXT";
    file.encoding = vyk::TextEncoding::automatic;
    vyk::NAMED_FILES.assign(1, file);
    g_throwing_new_fails = true;
    EXPECT_FALSE(view("U.TXT"));
    g_throwing_new_fails = false;
    EXPECT_EQ(window_row(1), "caf\xC3\xA9");  // taken as UTF-8: é, not ├⌐
}

}  // namespace
