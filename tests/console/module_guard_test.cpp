// What fails behind the SDL module's fence comes out on the programs' side as
// the same kind of exception, and a call that fails leaves no stale fault.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

#include "console/module_guard.h"
#include "console/thread.h"

namespace {

using con::Backend;
using con::Checked;
using con::Fenced;
using con::GuardedBackend;
using con::GuardedToneOutput;

// A backend whose calls throw what thrower throws, while it is set.
struct Throwing : Backend {
    // Empty means that calls succeed. Tests replace it between calls to choose what the next
    // present or read_key throws.
    std::function<void()> thrower;
    void fail() {
        if (thrower) thrower();
    }
    void present(const con::Screen&) override { fail(); }
    std::optional<std::uint16_t> read_key(const con::Screen&, bool) override {
        fail();
        return 0x011B;
    }
    // From here on the overrides bypass fail, so they succeed whatever thrower holds.
    std::optional<std::uint16_t> peek_key(const con::Screen&) override { return std::nullopt; }
    void tone(unsigned, unsigned) override {}
    void delay(unsigned) override {}
    std::time_t clock() override { return 0; }
    con::ProgramEnd run_program(con::Screen&, const con::ProgramRun&) override { return {}; }
    void finish(const con::Screen&) override {}
    bool monochrome() const override { return true; }
};

// One call fails and the others succeed, so a single object shows both a fault crossing the fence
// and the call after it going through.
struct ThrowingTones : con::ToneOutput {
    void sound(unsigned) override { throw con::ThreadNotStarted("no thread for the tone"); }
    void nosound() override {}
    void delay(unsigned) override {}
};

// The two sides as the programs and the module build them: the checked
// wrapper's fault is the one the fenced one tells.
struct Fence {
    // Not owned: the object lives inside the wrappers under program_side and is valid as long as
    // they are. It is kept so that a test can change thrower after the wrapping.
    Throwing* inner = nullptr;
    std::unique_ptr<Backend> program_side;

    Fence() {
        // The checked wrapper comes first, holding nothing yet, because the fenced one needs the
        // address of its fault. A call then runs from program_side through the checked and the
        // fenced wrapper to Throwing, and a failure comes back by way of that shared fault.
        auto checked = std::make_unique<GuardedBackend<Checked>>(nullptr);
        auto throwing = std::make_unique<Throwing>();
        // Taken before the move below leaves throwing empty.
        inner = throwing.get();
        checked->hold(con::wrap<GuardedBackend<Fenced>>(std::unique_ptr<Backend>(std::move(throwing)),
                                                          checked->fault()));
        program_side = std::move(checked);
    }
};

TEST(ModuleGuard, EachKindOfFailureIsThrownAgainOnTheProgramsSide) {
    const con::Screen screen;
    Fence fence;
    fence.inner->thrower = [] { throw con::KeysExhausted("the window was closed"); };
    try {
        fence.program_side->read_key(screen, true);
        FAIL() << "no exception";
    } catch (const con::KeysExhausted& e) {
        EXPECT_STREQ(e.what(), "the window was closed");
    }
    fence.inner->thrower = [] { throw std::bad_alloc(); };
    EXPECT_THROW(fence.program_side->present(screen), std::bad_alloc);
    // std::logic_error is no kind of std::runtime_error, so the catch below matches only if the
    // fence changed the type. The message has to survive that change.
    fence.inner->thrower = [] { throw std::logic_error("a broken promise"); };
    try {
        fence.program_side->present(screen);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "a broken promise");
    }
    // A thrown int is not a std::exception and has no message, yet it must still arrive as
    // something a caller can catch by a standard type.
    fence.inner->thrower = [] { throw 42; };
    EXPECT_THROW(fence.program_side->present(screen), std::runtime_error);
}

TEST(ModuleGuard, CallsThatSucceedGiveTheirResultsAndNoFaultLingers) {
    const con::Screen screen;
    Fence fence;
    fence.inner->thrower = [] { throw con::KeysExhausted("once"); };
    EXPECT_THROW(fence.program_side->read_key(screen, true), con::KeysExhausted);
    // The failed read has already filled the shared fault. If it were not cleared, the successful
    // calls below would throw "once" again.
    fence.inner->thrower = nullptr;
    EXPECT_EQ(fence.program_side->read_key(screen, true), 0x011B);
    EXPECT_TRUE(fence.program_side->monochrome());
    EXPECT_NO_THROW(fence.program_side->present(screen));
}

TEST(ModuleGuard, ToneOutputsAreFencedToo) {
    auto checked = std::make_unique<GuardedToneOutput<Checked>>(nullptr);
    checked->hold(con::wrap<GuardedToneOutput<Fenced>>(std::unique_ptr<con::ToneOutput>(new ThrowingTones),
                                                         checked->fault()));
    EXPECT_THROW(checked->sound(440), con::ThreadNotStarted);
    // Same object, straight after a failure: a fault left behind by sound would surface here.
    EXPECT_NO_THROW(checked->nosound());
    EXPECT_TRUE(checked->plays());
}

TEST(ModuleGuard, NothingWrappedStaysNothing) {
    con::ModuleFault fault;
    // A null backend must stay null, so that a caller's null test still works; a wrapper around
    // nothing would pass that test and fail at its first call.
    EXPECT_EQ(con::wrap<GuardedBackend<Fenced>>(std::unique_ptr<Backend>(), &fault), nullptr);
}

}  // namespace
