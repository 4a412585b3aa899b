// The SDL module and the programs each carry their own unwinder, so no
// exception may cross between them: what goes wrong on one side is caught
// there and told to the other as a fault, which that side throws afresh.
#pragma once

#include <string>
#include <type_traits>

namespace con {

enum class FaultKind { none, keys_exhausted, thread_not_started, out_of_memory, other };

struct ModuleFault {
    FaultKind kind = FaultKind::none;
    std::string what;
};

// Records the exception being handled (call from a catch (...) block).
void record_current_exception(ModuleFault* fault) noexcept;

// Throws the exception a fault stands for, on the calling side, and clears
// it; does nothing without one.
void throw_if_faulted(ModuleFault* fault);

// Runs call; an exception it throws becomes *fault and the result a
// default one.
template <class Call>
auto fenced(ModuleFault* fault, Call&& call) noexcept -> decltype(call()) {
    try {
        return call();
    } catch (...) {
        record_current_exception(fault);
    }
    if constexpr (!std::is_void_v<decltype(call())>) return {};
}

// Runs call across the fence and throws what it left in *fault.
template <class Call>
decltype(auto) checked(ModuleFault* fault, Call&& call) {
    if constexpr (std::is_void_v<decltype(call())>) {
        call();
        throw_if_faulted(fault);
    } else {
        auto result = call();
        throw_if_faulted(fault);
        return result;
    }
}

}  // namespace con
