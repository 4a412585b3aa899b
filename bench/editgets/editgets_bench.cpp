// The field editor's cost per key on its widest field, where a key inside the
// text redraws the whole tail, and the heap allocations it makes (none are
// expected: the working copy is a fixed buffer).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "console/attach.h"
#include "console/backend.h"
#include "console/key_chars.h"
#include "console/keys.h"
#include "editgets/editgets.h"

namespace {

std::atomic<long> g_allocations{0};

// Keys from a fixed list, Enter after the last; nothing else is recorded, so
// the only allocations counted are the editor's and the console's.
class KeyListBackend : public con::Backend {
public:
    explicit KeyListBackend(const std::vector<std::uint16_t>* keys) : keys_(keys) {}
    void rewind() { next_ = 0; }
    void present(const con::Screen&) override {}
    std::optional<std::uint16_t> read_key(const con::Screen&, bool) override {
        return next_ < keys_->size() ? (*keys_)[next_++] : con::key::ENTER;
    }
    std::optional<std::uint16_t> peek_key(const con::Screen&) override {
        return next_ < keys_->size() ? (*keys_)[next_] : con::key::ENTER;
    }
    void tone(unsigned, unsigned) override {}
    void delay(unsigned) override {}
    std::time_t clock() override { return 0; }
    con::ProgramEnd run_program(con::Screen&, const con::ProgramRun&) override { return {}; }
    void finish(const con::Screen&) override {}

private:
    const std::vector<std::uint16_t>* keys_;
    std::size_t next_ = 0;
};

// One edit of a 79-place field (the widest a row holds): keys typed, then
// moved over and deleted from the front, each redrawing the text after it.
void BM_EditWidestField(benchmark::State& state) {
    std::vector<std::uint16_t> keys;
    for (int i = 0; i < 78; ++i) keys.push_back(*con::key::for_char(static_cast<unsigned char>('a' + i % 26)));
    keys.push_back(con::key::HOME);
    for (int i = 0; i < 30; ++i) keys.push_back(*con::key::for_char('x'));  // insert: shifts the tail
    for (int i = 0; i < 30; ++i) keys.push_back(con::key::DEL);             // pulls it back
    keys.push_back(con::key::CTRL_RIGHT);
    keys.push_back(con::key::END);
    KeyListBackend backend(&keys);
    con::attach(&backend);
    unsigned char text[edit::TEMP_SIZE] = "";
    long allocations = 0;
    for (auto _ : state) {
        backend.rewind();
        text[0] = 0;
        const long before = g_allocations.load();
        benchmark::DoNotOptimize(edit::EDITGETS(1, 1, text, 79, 0, 0));
        allocations += g_allocations.load() - before;
    }
    const double keys_per_edit = static_cast<double>(keys.size() + 1);
    state.counters["keys/s"] = benchmark::Counter(keys_per_edit * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["allocs/edit"] = static_cast<double>(allocations) / state.iterations();
    con::attach(nullptr);
}
BENCHMARK(BM_EditWidestField);

}  // namespace

// Counting replacements of the global allocator; GCC takes the free() of what
// this new returned for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
