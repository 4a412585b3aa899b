/*
 * Turns an exception into a kind and a text, and later back into a throw. record_current_exception
 * fills the fault, and throw_if_faulted empties it and throws the matching type. An exception of a
 * type not singled out returns as std::runtime_error with its text.
 */
#include "module_fault.h"

#include <new>
#include <stdexcept>

#include "backend.h"
#include "thread.h"

namespace con {

namespace {

void set(ModuleFault* fault, FaultKind kind, const char* what) noexcept {
    try {
        // The text goes first: if copying it runs out of memory, the kind becomes out_of_memory
        // instead.
        fault->what = what;
        fault->kind = kind;
    } catch (const std::bad_alloc&) {
        fault->kind = FaultKind::out_of_memory;
    }
}

}  // namespace

void record_current_exception(ModuleFault* fault) noexcept {
    try {
        // Rethrows to sort by type; with no exception being handled this ends the program.
        throw;
    } catch (const KeysExhausted& e) {
        set(fault, FaultKind::keys_exhausted, e.what());
    } catch (const ThreadNotStarted& e) {
        set(fault, FaultKind::thread_not_started, e.what());
    } catch (const std::bad_alloc&) {
        fault->kind = FaultKind::out_of_memory;
    } catch (const std::exception& e) {
        set(fault, FaultKind::other, e.what());
    } catch (...) {
        set(fault, FaultKind::other, "an unknown failure in the window's module");
    }
}

void throw_if_faulted(ModuleFault* fault) {
    const FaultKind kind = fault->kind;
    if (kind == FaultKind::none) return;
    // Cleared before the throw, so the fault can serve the next call.
    fault->kind = FaultKind::none;
    const std::string what = std::move(fault->what);
    switch (kind) {
    case FaultKind::keys_exhausted: throw KeysExhausted(what.c_str());
    case FaultKind::thread_not_started: throw ThreadNotStarted(what);
    case FaultKind::out_of_memory: throw std::bad_alloc();
    default: throw std::runtime_error(what);
    }
}

}  // namespace con
