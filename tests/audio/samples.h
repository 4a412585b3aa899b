// Reading back what the speaker played: 16-bit mono samples, cut into bursts
// of sound between silences, each burst into the runs of one level that a
// square wave is made of.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qxtest {

// The rate the speaker asks of the device; SDL's disk driver keeps it.
constexpr double RATE = 48000.0;

struct Burst {
    std::size_t start = 0, end = 0;  // samples [start, end) are sounding
    std::vector<std::size_t> runs;   // lengths of the half-waves, in order
    int amplitude = 0;               // the largest level reached

    double ms() const { return static_cast<double>(end - start) * 1000.0 / RATE; }
    // The frequency of the whole half-waves runs[from, to): the last one of
    // a burst is cut where the tone stopped.
    double hz(std::size_t from, std::size_t to) const {
        std::size_t total = 0;
        for (std::size_t i = from; i < to; ++i) total += runs[i];
        return RATE * static_cast<double>(to - from) / (2.0 * static_cast<double>(total));
    }
    double hz() const { return hz(0, runs.size() - 1); }
};

inline std::vector<std::int16_t> read_samples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                               static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8);
    return samples;
}

inline std::vector<Burst> bursts(const std::vector<std::int16_t>& s) {
    std::vector<Burst> out;
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] == 0) {
            ++i;
            continue;
        }
        Burst b;
        b.start = i;
        while (i < s.size() && s[i] != 0) {
            const std::size_t run_start = i;
            while (i < s.size() && s[i] == s[run_start]) ++i;
            b.runs.push_back(i - run_start);
            b.amplitude = std::max(b.amplitude, std::abs(static_cast<int>(s[run_start])));
        }
        b.end = i;
        out.push_back(b);
    }
    return out;
}

// The largest step between neighbouring samples in [from, to).
inline int largest_step(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    int step = 0;
    for (std::size_t i = from + 1; i < to && i < s.size(); ++i)
        step = std::max(step, std::abs(static_cast<int>(s[i]) - static_cast<int>(s[i - 1])));
    return step;
}

}  // namespace qxtest
