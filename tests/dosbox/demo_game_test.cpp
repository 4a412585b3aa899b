// The demo disk's game is committed as its assembled image, so a build on any
// host has it; on x86 the source must still assemble to exactly that image.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "assemble.h"
#include "installer/sandbox.h"

namespace {

TEST(DemoGame, TheCommittedImageIsTheAssembledSource) {
    if (const std::string why = qxtest::cannot_assemble(); !why.empty()) GTEST_SKIP() << why;
    char dir[] = "/tmp/qx-game-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string image = std::string(dir) + "/QUARRX.EXE";
    ASSERT_EQ(qxtest::assemble_com(QX_SOURCE_DIR "/disk/QUARRX/QUARRX.S", image), "");
    const std::string built = qxtest::read_file(image);
    const std::string committed = qxtest::read_file(QX_SOURCE_DIR "/disk/QUARRX/QUARRX.EXE");
    std::filesystem::remove_all(dir);
    EXPECT_FALSE(built.empty());
    EXPECT_TRUE(built == committed) << "assemble disk/QUARRX/QUARRX.S again and commit the image";
    EXPECT_NE(committed.substr(0, 2), "MZ") << "a .COM image under the .EXE name";
}

}  // namespace
