// Each compressed form decoded a few bytes at a time, as the spool asks for
// them: joined members, damage, a cut and the empty stream; and the first
// bytes telling which form a stream is.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "compressed_fixture.h"
#include "vyk/decompress/decoder.h"

namespace {

using decompress::Format;
using decompress::State;

// Two things are checked: the form told from a stream's first bytes, and what a decoder makes of
// sound, joined, cut and damaged streams. format_of turns an answer without a value into -1, so
// that one table can hold undecided cases too. For the decoders, EachForm packs text with the
// form's own tool, and decode() feeds the result through a new decoder, gathering the text and the
// last state.
Format format_of(const std::string& s, bool whole = true) {
    const auto f = decompress::format_of(reinterpret_cast<const unsigned char*>(s.data()), s.size(), whole);
    return f ? *f : static_cast<Format>(-1);
}

TEST(CompressedFormat, IsToldByTheFirstBytes) {
    using namespace std::string_literals;
    const Format undecided = static_cast<Format>(-1);
    const struct {
        // The s suffix keeps NULs in the length; \xfd stands in a literal of its own because the 7
        // after it would be read as another hex digit.
        std::string head;
        // Whether more bytes may follow: "BZh9" is undecided while they may, and no compressed
        // form once it is all there is.
        bool whole;
        Format format;
    } cases[] = {
        {"\x1f\x8b\x08\x00"s, true, Format::gzip},
        {"\xfd" "7zXZ\0\0"s, true, Format::xz},
        {"\x28\xb5\x2f\xfd"s, true, Format::zstd},
        {"BZh91AY&SY"s, true, Format::bzip2},
        {"BZh9\x17\x72\x45\x38\x50\x90"s, true, Format::bzip2},  // an empty stream
        {"BZh9 is how the notes start"s, true, Format::none},
        {"BZh0" "1AY&SY"s, true, Format::none},
        {"BZh9"s, true, Format::none},
        {"BZh9"s, false, undecided},
        {"\x1f"s, false, undecided},
        {"\xfd" "7zX"s, false, undecided},
        {"\x1f"s, true, Format::none},
        {""s, true, Format::none},
        {""s, false, undecided},
        {"plain text"s, false, Format::none},
    };
    for (const auto& c : cases) EXPECT_EQ(format_of(c.head, c.whole), c.format) << c.head;
}

struct Decoded {
    std::string text;
    State state = State::going;
};

// Through the decoder in small, uneven pieces of input and of room.
Decoded decode(Format format, const std::string& stream) {
    // A plain EXPECT with a return below, since ASSERT works only in functions returning void.
    std::string error;
    const auto decoder = decompress::make_decoder(format, &error);
    EXPECT_TRUE(decoder) << error;
    Decoded d;
    if (!decoder) return d;
    // Bytes the decoder has taken, and bytes offered so far; what lies between them is offered
    // again.
    std::size_t at = 0, given = 0;
    // Less room than the 1000 bytes of input added a turn, so output can run out while input is
    // left.
    unsigned char out[777];
    for (int stalls = 0; d.state == State::going && stalls < 3;) {
        given = std::min(stream.size(), given + 1000);
        const bool last = given == stream.size();
        const auto* in = reinterpret_cast<const unsigned char*>(stream.data()) + at;
        const decompress::Step step = decoder->run(in, given - at, out, sizeof out, last);
        at += step.taken;
        d.text.append(reinterpret_cast<char*>(out), step.made);
        d.state = step.state;
        // Only turns with all input given and nothing taken or made count. Three in a row end the
        // loop with the state still going, so a stuck decoder fails its test instead of hanging
        // it.
        stalls = step.taken || step.made || !last ? 0 : stalls + 1;
    }
    return d;
}

struct Form {
    qxtest::Compressor tool;
    Format format;
};

// GoogleTest finds this by the argument's type and prints the tool's name instead of the struct's
// bytes.
void PrintTo(const Form& form, std::ostream* os) { *os << form.tool.name; }

class EachForm : public ::testing::TestWithParam<Form> {
  protected:
    void SetUp() override {
        // A skip here keeps the test body from running, where pack() would give an empty string
        // for want of the tool.
        if (!qxtest::has_tool(GetParam().tool.command)) GTEST_SKIP() << "no " << GetParam().tool.name;
    }
    std::string pack(const std::string& text) const { return qxtest::compressed(GetParam().tool.command, text); }
    Decoded unpack(const std::string& stream) const { return decode(GetParam().format, stream); }
};

TEST_P(EachForm, JoinedStreamsAreReadOneAfterAnother) {
    const std::string a = qxtest::numbered_lines(30000, "first"), b = qxtest::numbered_lines(20000, "second");
    const Decoded d = unpack(pack(a) + pack(b));
    EXPECT_EQ(d.state, State::done);
    // Compared inside EXPECT_TRUE so that a failure prints a size, not both long texts.
    EXPECT_TRUE(d.text == a + b) << d.text.size() << " bytes";
}

TEST_P(EachForm, AnEmptyStreamIsEmptyText) {
    const Decoded d = unpack(pack(""));
    EXPECT_EQ(d.state, State::done);
    EXPECT_EQ(d.text, "");
}

TEST_P(EachForm, BytesPastAStreamThatAreNoneAreDamageAfterItsText) {
    const std::string a = qxtest::numbered_lines(5000);
    const Decoded d = unpack(pack(a) + "this is no compressed stream at all, just some text after one\n");
    EXPECT_EQ(d.state, State::damaged);
    EXPECT_TRUE(d.text == a) << d.text.size() << " bytes";
}

TEST_P(EachForm, ACutStreamGivesTheTextBeforeTheCut) {
    const std::string a = qxtest::numbered_lines(200000);
    const std::string stream = pack(a);
    const Decoded d = unpack(stream.substr(0, stream.size() / 2));
    EXPECT_EQ(d.state, State::truncated);
    // Half the stream need not give half the text, as a block cut short may yield nothing; a
    // quarter leaves room for that.
    EXPECT_GT(d.text.size(), a.size() / 4);
    EXPECT_TRUE(a.compare(0, d.text.size(), d.text) == 0);
}

TEST_P(EachForm, DamageInsideAStreamEndsTheDecoding) {
    const std::string a = qxtest::numbered_lines(100000);
    std::string stream = pack(a);
    // Inverting changes every one of the 64 bytes, whatever it held.
    for (std::size_t i = stream.size() / 2; i < stream.size() / 2 + 64; ++i) stream[i] = static_cast<char>(~stream[i]);
    const Decoded d = unpack(stream);
    // Either state will do: a spoilt length can make the decoder want more input than there is
    // before it notices damage.
    EXPECT_TRUE(d.state == State::damaged || d.state == State::truncated) << static_cast<int>(d.state);
}

// Indices follow the order of COMPRESSORS; reordering that table would pair a tool with another's
// format.
INSTANTIATE_TEST_SUITE_P(, EachForm,
                         ::testing::Values(Form{qxtest::COMPRESSORS[0], Format::gzip},
                                           Form{qxtest::COMPRESSORS[1], Format::xz},
                                           Form{qxtest::COMPRESSORS[2], Format::zstd},
                                           Form{qxtest::COMPRESSORS[3], Format::bzip2}),
                         [](const auto& info) { return std::string(info.param.tool.name); });

}  // namespace
