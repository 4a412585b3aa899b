// A compressed input is kept decoded in the spool, no further past the reads
// than plain input is; what is not compressed, the bzip2 header before text
// among it, goes in as it came; damage is a line for the status row once the
// reads reach it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <algorithm>
#include <string>
#include <thread>

#include "compressed_fixture.h"
#include "vyk/decompress/format.h"
#include "vyk/decompress/library.h"
#include "vyk/spool.h"

namespace {

// A file holding `bytes`, open for reading: always ready, so the spool
// stops only at its bound.
int input_of(const qxtest::TempDir& dir, const std::string& bytes) {
    const std::string path = (dir.path() / "input").string();
    std::ofstream(path, std::ios::binary) << bytes;
    return open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

std::string whole(vyk::Spool& spool) {
    spool.wait_for(INT64_MAX, {});
    std::string s(static_cast<std::size_t>(spool.filled()), '\0');
    EXPECT_EQ(pread(spool.read_fd(), s.data(), s.size(), 0), static_cast<ssize_t>(s.size()));
    return s;
}

struct Spooled {
    std::string text, note;
};

Spooled spooled(const std::string& bytes, const std::string& already_read = {}, bool decompress = true) {
    qxtest::TempDir dir("qx-spool-");
    std::string error;
    auto spool = vyk::Spool::start(input_of(dir, bytes), &error, already_read, decompress);
    EXPECT_TRUE(spool) << error;
    if (!spool) return {};
    Spooled s;
    s.text = whole(*spool);
    s.note = spool->take_note(spool->filled());
    return s;
}

TEST(SpoolDecompress, EachFormIsKeptDecodedAndPlainInputAsItCame) {
    const std::string text = qxtest::numbered_lines(50000);
    for (const qxtest::Compressor& c : qxtest::COMPRESSORS) {
        const std::string packed = qxtest::compressed(c.command, text);
        if (packed.empty()) continue;
        const Spooled s = spooled(packed);
        EXPECT_TRUE(s.text == text) << c.name << ": " << s.text.size() << " bytes";
        EXPECT_EQ(s.note, "") << c.name;
        // Turned off, the stream is kept as it is.
        EXPECT_TRUE(spooled(packed, {}, false).text == packed) << c.name;
        // Its first bytes read before (as a short text's check does) count.
        EXPECT_TRUE(spooled(packed.substr(7), packed.substr(0, 7)).text == text) << c.name;
    }
    for (const std::string plain : {"BZh9 and then the notes\n", "\x1f", "", "just text\n"}) {
        EXPECT_EQ(spooled(plain).text, plain);
        const std::size_t cut = std::min<std::size_t>(2, plain.size());
        EXPECT_EQ(spooled(plain.substr(cut), plain.substr(0, cut)).text, plain);
    }
}

// Without its library a stream is kept as it came, and the note names the
// library; the libraries come back when they can be opened again.
TEST(SpoolDecompress, AMissingLibraryKeepsTheBytesAndNamesTheLibrary) {
    const std::string text = qxtest::numbered_lines(100);
    const struct { const char* tool; decompress::Format format; } forms[] = {
        {"gzip -c", decompress::Format::gzip},
        {"xz -c", decompress::Format::xz},
        {"zstd -q -c", decompress::Format::zstd},
        {"bzip2 -1 -c", decompress::Format::bzip2},
    };
    for (const auto& f : forms) {
        const std::string packed = qxtest::compressed(f.tool, text);
        if (packed.empty()) continue;
        decompress::fail_library_opens(true);
        const Spooled missing = spooled(packed);
        decompress::fail_library_opens(false);
        EXPECT_TRUE(missing.text == packed) << f.tool << ": " << missing.text.size() << " bytes";
        EXPECT_EQ(missing.note, std::string(decompress::library_of(f.format)) +
                                    " cannot be loaded: the compressed bytes are shown as they are.");
        EXPECT_TRUE(spooled(packed).text == text) << f.tool;
    }
}

TEST(SpoolDecompress, ACutStreamKeepsItsTextAndSaysSoAtTheEnd) {
    if (!qxtest::has_tool("gzip")) GTEST_SKIP() << "no gzip";
    const std::string text = qxtest::numbered_lines(100000);
    const std::string packed = qxtest::compressed("gzip -c", text);
    qxtest::TempDir dir("qx-spool-");
    std::string error;
    auto spool = vyk::Spool::start(input_of(dir, packed.substr(0, packed.size() / 2)), &error, {}, true);
    ASSERT_TRUE(spool) << error;
    const std::string got = whole(*spool);
    EXPECT_GT(got.size(), text.size() / 4);
    EXPECT_TRUE(text.compare(0, got.size(), got) == 0);
    // Said when the reads come to where the text stops, and only once.
    EXPECT_EQ(spool->take_note(spool->filled() - 1), "");
    EXPECT_EQ(spool->take_note(spool->filled()), "Compressed data cut short: shown up to where it ends.");
    EXPECT_EQ(spool->take_note(spool->filled()), "");
}

TEST(SpoolDecompress, ALargeStreamIsDecodedOnlyAsFarAsTheReadsLetIt) {
    if (!qxtest::has_tool("gzip")) GTEST_SKIP() << "no gzip";
    // 256 MiB of text in well under a megabyte of input.
    const std::string packed = qxtest::compressed("gzip -c", std::string(256 * 1024 * 1024, 'y'));
    qxtest::TempDir dir("qx-spool-");
    std::string error;
    auto spool = vyk::Spool::start(input_of(dir, packed), &error, {}, true);
    ASSERT_TRUE(spool) << error;
    const std::int64_t slack = 64 * 1024;
    spool->catch_up();
    EXPECT_GE(spool->filled(), vyk::Spool::FIRST_STRETCH);
    EXPECT_LE(spool->filled(), vyk::Spool::FIRST_STRETCH + slack);
    spool->reached(0);
    spool->catch_up();
    EXPECT_GE(spool->filled(), vyk::Spool::READ_AHEAD);
    EXPECT_LE(spool->filled(), vyk::Spool::READ_AHEAD + slack);
    EXPECT_FALSE(spool->complete());
    spool->reached(10 * 1024 * 1024);
    spool->catch_up();
    EXPECT_GE(spool->filled(), 10 * 1024 * 1024 + vyk::Spool::READ_AHEAD);
    EXPECT_LE(spool->filled(), 10 * 1024 * 1024 + vyk::Spool::READ_AHEAD + slack);
    EXPECT_FALSE(spool->complete());
}

}  // namespace
