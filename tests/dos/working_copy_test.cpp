// The working copies DOSBox mounts: one per content of the user's image, kept
// with what was saved into it, the user's image never written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "dos/pending_file.h"
#include "dos/working_copy.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Points the data home into the temporary folder, so the copies land there and not among the
// user's own.
class WorkingCopy : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("XDG_DATA_HOME");
        old_data = old ? old : "";
        // Kept apart from the text, because a variable that was unset must be unset again and not
        // set to nothing.
        had_data = old != nullptr;
        setenv("XDG_DATA_HOME", (tmp.path() / "data").c_str(), 1);
        image = tmp.path() / "disk.img";
        std::ofstream(image, std::ios::binary) << "abc";
    }
    void TearDown() override {
        // Put back here as well, so that a test that ends early does not leave a failing sync to
        // the next.
        dos::sync_written_file = fsync;
        if (had_data) setenv("XDG_DATA_HOME", old_data.c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
    }
    std::string copy_of(const fs::path& p) {
        std::string why;
        const auto copy = dos::working_copy(p.string(), &why);
        // An EXPECT, since an ASSERT cannot be used in a function that returns a value. After a
        // failure the caller gets an empty path.
        EXPECT_TRUE(copy) << why;
        return copy.value_or("");
    }

    qxtest::TempDir tmp{"qx-copy-"};
    fs::path image;
    std::string old_data;
    bool had_data = false;
};

// The name that the bytes "abc" lead to. It goes with what SetUp writes into the image, so the two
// change together.
constexpr char ABC_HASH[] = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

TEST_F(WorkingCopy, NamedByTheContentAtFirstUseAndKeptWithItsSaves) {
    const std::string copy = copy_of(image);
    EXPECT_EQ(copy, (tmp.path() / "data/quarrix/images" / (std::string(ABC_HASH) + ".img")).string());
    EXPECT_EQ(contents(copy), "abc");
    // From here the copy's content no longer matches its name. The next call must find it by the
    // image's bytes and neither compare nor refresh it, or the saves would be lost.
    std::ofstream(copy, std::ios::binary) << "abc, with a saved game";  // as DOSBox writes it
    EXPECT_EQ(copy_of(image), copy);
    EXPECT_EQ(contents(copy), "abc, with a saved game") << "the saves are kept";
    EXPECT_EQ(contents(image), "abc");

    std::ofstream(image, std::ios::binary) << "abd";  // another version of the disk
    // One changed letter gives another name, so a second copy is made beside the first. The folder
    // then holds these two files, which the count below checks.
    const std::string other = copy_of(image);
    EXPECT_NE(other, copy);
    EXPECT_EQ(contents(other), "abd");
    EXPECT_EQ(contents(copy), "abc, with a saved game") << "no copy is thrown away";
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(tmp.path() / "data/quarrix/images")) ++files;
    EXPECT_EQ(files, 2u) << "no temporary file left beside them";
}

TEST_F(WorkingCopy, AReadOnlyImageGetsAWritableCopy) {
    chmod(image.c_str(), 0444);
    const std::string copy = copy_of(image);
    struct stat st {};
    ASSERT_EQ(stat(copy.c_str(), &st), 0);
    // The image's 0444 is not carried over. The mask drops the file type bits and leaves the
    // permissions to compare.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// A copy takes its name only once its bytes are durable: one whose sync
// failed is never found by a later run.
TEST_F(WorkingCopy, ACopyWhoseSyncFailedIsNotKept) {
    dos::sync_written_file = [](int) {
        errno = EIO;
        return -1;
    };
    std::string why;
    EXPECT_FALSE(dos::working_copy(image.string(), &why));
    EXPECT_EQ(why, std::strerror(EIO));
    // The folder for the copies is made before the sync fails and stays, but empty. Were it
    // missing, is_empty would throw.
    EXPECT_TRUE(fs::is_empty(tmp.path() / "data/quarrix/images"));
    dos::sync_written_file = fsync;
    // With a working sync the same image gets its copy, so the failure is not remembered.
    EXPECT_EQ(contents(copy_of(image)), "abc");
}

// Two ends can fail: the image that is read and the place the copy goes to. Both give no path and
// a reason in why.
TEST_F(WorkingCopy, FailuresAreTold) {
    std::string why;
    EXPECT_EQ(dos::working_copy((tmp.path() / "none.img").string(), &why), std::nullopt);
    EXPECT_EQ(why, "No such file or directory");
    std::ofstream(tmp.path() / "file") << "";
    setenv("XDG_DATA_HOME", (tmp.path() / "file").c_str(), 1);  // no folder can be made in it
    EXPECT_EQ(dos::working_copy(image.string(), &why), std::nullopt);
    EXPECT_NE(why, "");
}

}  // namespace
