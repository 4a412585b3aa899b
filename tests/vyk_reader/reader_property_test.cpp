// On seeded random files with records across block boundaries, a run of
// forward steps followed by as many steps back returns to where the run
// began, and the two runs count alike.
#include <random>
#include <string>
#include <vector>

#include "reader_fixture.h"

namespace {

using qxtest::ReaderTest;

enum class Step { Bytes, Records, Lines };

struct Flavour {
    const char* name;
    bool controls;   // bells, backspaces, stray CR/LF, NULs and other control bytes
    int line_end;    // 10 or 13
};

// Records shorter than 999 characters (so none is cut) and no tabs (a tab
// reads as up to four spaces but steps back as one); lengths around the
// 80-column width on purpose.
std::string random_text(std::mt19937& rng, const Flavour& f) {
    std::uniform_int_distribution<int> kind(0, 9), letter('a', 'z'), control(0, 9);
    const int sizes[] = {0, 1, 79, 80, 81, 159, 160, 161, 240};
    std::string text;
    const int target = std::uniform_int_distribution<int>(1, 5)(rng) * 4096 + kind(rng) * 37;
    while (static_cast<int>(text.size()) < target) {
        const int k = kind(rng);
        const int len = k < 4 ? sizes[std::uniform_int_distribution<int>(0, 8)(rng)]
                              : std::uniform_int_distribution<int>(0, k == 9 ? 990 : 120)(rng);
        for (int i = 0; i < len; ++i) {
            if (f.controls && control(rng) == 0) {
                const char bytes[] = {7, 8, 13, 10, 0, 26, 1, 12, 8, 7};
                char b = bytes[control(rng)];
                if (b == f.line_end) b = 8;
                text += b;
            } else {
                text += static_cast<char>(letter(rng));
            }
        }
        text += static_cast<char>(f.line_end);
    }
    if (kind(rng) < 3) text.pop_back();  // sometimes no line end at the very end
    return text;
}

int record_forward() { return vyk::FGETRECORD(vyk::STRING.data(), vyk::STRING_SIZE); }
int line_forward() { return vyk::FGETLINE(vyk::STRING.data(), vyk::STRING_SIZE); }

// One step of a kind, forward or back; a byte step also keeps the byte.
int take(Step s, bool ahead, std::vector<int>* bytes) {
    using StepFn = int (*)();
    static const StepFn steps[3][2] = {{vyk::FPREVBYTE, vyk::FGETBYTE},
                                       {vyk::FPREVRECORD, record_forward},
                                       {vyk::FPREVLINE, line_forward}};
    const int r = steps[static_cast<int>(s)][ahead]();
    if (s != Step::Bytes) return r;
    if (r >= 0 && bytes) bytes->push_back(r);
    return r < 0 ? -1 : 0;
}

int forward(Step s, std::vector<int>* bytes) { return take(s, true, bytes); }
int back(Step s, std::vector<int>* bytes) { return take(s, false, bytes); }

void rewind() { vyk::rewind_reader(); }

// A case shows in test output by its name alone.
void PrintTo(const Flavour& c, std::ostream* out) { *out << c.name; }

class RoundTrip : public ReaderTest, public ::testing::WithParamInterface<Flavour> {};

TEST_P(RoundTrip, ForwardThenBackReturnsToTheStartAndCountsAlike) {
    const Flavour& f = GetParam();
    for (unsigned seed = 1; seed <= 25; ++seed) {
        std::mt19937 rng(seed);
        const std::string text = random_text(rng, f);
        open_text(text);
        vyk::LINE_END_CHAR = f.line_end;
        struct Mode { Step step; int wrap; };
        for (const Mode m : {Mode{Step::Bytes, 0}, Mode{Step::Records, 0}, Mode{Step::Records, 1},
                             Mode{Step::Lines, 0}, Mode{Step::Lines, 1}}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " step " << static_cast<int>(m.step)
                                            << " wrap " << m.wrap);
            vyk::WRAP_MODE = m.wrap;
            rewind();
            int total = 0;
            while (forward(m.step, nullptr) == 0) ++total;
            ASSERT_GT(total, 1);
            const int start = std::uniform_int_distribution<int>(0, total - 1)(rng);
            const int steps = std::uniform_int_distribution<int>(1, total - start)(rng);
            rewind();
            for (int i = 0; i < start; ++i) ASSERT_EQ(forward(m.step, nullptr), 0);
            const std::int64_t begin = offset();
            vyk::LINES_READ = vyk::RCDS_READ = 0;
            std::vector<int> ahead, behind;
            for (int i = 0; i < steps; ++i) ASSERT_EQ(forward(m.step, &ahead), 0) << i;
            const int lines_ahead = vyk::LINES_READ, records_ahead = vyk::RCDS_READ;
            vyk::LINES_READ = vyk::RCDS_READ = 0;
            for (int i = 0; i < steps; ++i) ASSERT_EQ(back(m.step, &behind), 0) << i;
            EXPECT_EQ(offset(), begin);
            EXPECT_EQ(vyk::RCDS_READ, records_ahead);
            // Forward a wrapped record counts its stored characters, backward
            // its bytes: they agree only where no control byte is dropped.
            if (!(m.step == Step::Records && m.wrap && f.controls)) {
                EXPECT_EQ(vyk::LINES_READ, lines_ahead);
            }
            if (m.step == Step::Bytes) {
                EXPECT_EQ(ahead, std::vector<int>(behind.rbegin(), behind.rend()));
            }
        }
        dos::CLOSE(vyk::FH);
        vyk::FH = -1;
    }
}

INSTANTIATE_TEST_SUITE_P(Reader, RoundTrip,
                         ::testing::Values(Flavour{"plain_lf", false, 10}, Flavour{"plain_cr", false, 13},
                                           Flavour{"controls_lf", true, 10}, Flavour{"controls_cr", true, 13}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
