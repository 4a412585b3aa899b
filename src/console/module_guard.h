// A backend or a tone output on the far side of the SDL module's fence
// (module_fault.h), every call passed through Guard: Fenced in the module,
// whose objects then let no exception out, Checked in the programs, which
// throw what the module's objects told.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "backend.h"
#include "module_fault.h"
#include "speaker.h"

namespace con {

struct Fenced {
    template <class Call>
    static auto run(ModuleFault* fault, Call&& call) noexcept {
        return fenced(fault, std::forward<Call>(call));
    }
};

struct Checked {
    template <class Call>
    static decltype(auto) run(ModuleFault* fault, Call&& call) {
        return checked(fault, std::forward<Call>(call));
    }
};

// The fault the calls tell is the given one, or, without one, its own: the
// programs' side hands that to the module when it opens the inner object.
template <class Inner>
class Guarded {
public:
    explicit Guarded(ModuleFault* fault) : fault_(fault ? fault : &own_fault_) {}
    ModuleFault* fault() const { return fault_; }
    void hold(std::unique_ptr<Inner> inner) { inner_ = std::move(inner); }
    bool holds() const { return inner_ != nullptr; }

protected:
    template <class Guard, class Call>
    decltype(auto) call(Call&& body) const {
        return Guard::run(fault_, std::forward<Call>(body));
    }
    Inner& inner() const { return *inner_; }

private:
    ModuleFault own_fault_;
    ModuleFault* fault_;
    std::unique_ptr<Inner> inner_;  // last, so it ends before the fault it tells
};

template <class Guard>
class GuardedBackend : public Backend, public Guarded<Backend> {
public:
    using Guarded::Guarded;

    void present(const Screen& screen) override {
        call<Guard>([&] { inner().present(screen); });
    }
    std::optional<std::uint16_t> read_key(const Screen& screen, bool wait) override {
        return call<Guard>([&] { return inner().read_key(screen, wait); });
    }
    std::optional<std::uint16_t> peek_key(const Screen& screen) override {
        return call<Guard>([&] { return inner().peek_key(screen); });
    }
    void tone(unsigned hz, unsigned ms) override {
        call<Guard>([&] { inner().tone(hz, ms); });
    }
    void delay(unsigned ms) override {
        call<Guard>([&] { inner().delay(ms); });
    }
    std::time_t clock() override {
        return call<Guard>([&] { return inner().clock(); });
    }
    ProgramEnd run_program(Screen& screen, const ProgramRun& run) override {
        return call<Guard>([&] { return inner().run_program(screen, run); });
    }
    void command_line(const std::string& line) override {
        call<Guard>([&] { inner().command_line(line); });
    }
    void finish(const Screen& screen) override {
        call<Guard>([&] { inner().finish(screen); });
    }
    bool monochrome() const override {
        return call<Guard>([&] { return inner().monochrome(); });
    }
    ScreenSize screen_size() const override {
        return call<Guard>([&] { return inner().screen_size(); });
    }
    void set_title(const std::string& title) override {
        call<Guard>([&] { inner().set_title(title); });
    }
};

template <class Guard>
class GuardedToneOutput : public ToneOutput, public Guarded<ToneOutput> {
public:
    using Guarded::Guarded;

    void sound(unsigned hz) override {
        call<Guard>([&] { inner().sound(hz); });
    }
    void nosound() override {
        call<Guard>([&] { inner().nosound(); });
    }
    void delay(unsigned ms) override {
        call<Guard>([&] { inner().delay(ms); });
    }
    bool plays() override {
        return call<Guard>([&] { return inner().plays(); });
    }
};

// inner inside a Wrapper on fault; nullptr stays nullptr.
template <class Wrapper, class Inner>
std::unique_ptr<Inner> wrap(std::unique_ptr<Inner> inner, ModuleFault* fault) {
    if (!inner) return nullptr;
    auto wrapper = std::make_unique<Wrapper>(fault);
    wrapper->hold(std::move(inner));
    return wrapper;
}

}  // namespace con
