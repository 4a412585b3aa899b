// The fast scan's helper threads (scan/read_ahead.h) as one: the chunks the
// scan reads itself lie between theirs, one in HELPERS + 1.
#pragma once

#include <cstdint>
#include <memory>

#include "vyk/scan/read_ahead.h"

namespace vyk {

class Helpers {
public:
    static constexpr int HELPERS = 2;

    // Whether a long scan starts them: SCAN_READ_AHEAD, else where the
    // process has a processor for each beside the scan's own.
    static bool worth_starting();

    // The bytes of a scan buffer of `used` bytes that the scan keeps for
    // itself at its start and each helper takes after it.
    static std::int64_t bytes_each(std::int64_t used) { return used / (HELPERS + 1); }
    // The chunks' length for a scan buffer of `used` bytes and a text of
    // plen bytes.
    static std::int64_t chunk(std::int64_t used, int plen, std::int64_t margin);

    // Starts the helpers on the chunks after the one from pos, each in its
    // part of buf: false, with none started, when not all could be.
    bool start(const ReadAheadPlan& plan, std::int64_t pos, std::int64_t used);
    bool running() const { return helpers_[0] != nullptr; }

    // The start of the next chunk of a helper's that the scan has not
    // reached; past the end when there is none.
    std::int64_t next_start() const;
    // At pos: passes the chunk there, when it is a helper's and its word
    // says the walk may (st then stands at its end, *after): false, the
    // chunk left to the walk, when not.
    bool pass(std::int64_t pos, const walk::Rules& rules, walk::State* st, std::int64_t* after);
    void widen_tabs();

private:
    std::unique_ptr<ReadAhead> helpers_[HELPERS];
};

}  // namespace vyk
