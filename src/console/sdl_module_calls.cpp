/*
 * Calls the module's entries and turns the failures they record into exceptions on this side. Each
 * opener builds a checked wrapper, lends its fault to the entry, hands it what the entry opened,
 * and throws if the fault was set. Callers receive the wrapper, not the bare object.
 */
#include <exception>

#include "module_guard.h"
#include "sdl_module.h"

namespace con {

namespace {

// Opens through entry into a checked wrapper, whose fault the module is handed.
template <class Wrapper, class Inner, class Entry>
std::unique_ptr<Inner> open_checked(Entry&& entry) {
    // Made before the entry runs, because the fault inside it must outlive the object opened.
    auto wrapper = std::make_unique<Wrapper>(nullptr);
    wrapper->hold(entry(wrapper->fault()));
    // Tested before the null check, so a fault is thrown instead of passing for an ordinary
    // nullptr.
    throw_if_faulted(wrapper->fault());
    if (!wrapper->holds()) return nullptr;
    return wrapper;
}

}  // namespace

std::unique_ptr<ToneOutput> open_speaker(const SdlModule& module, std::string* error) {
    return open_checked<GuardedToneOutput<Checked>, ToneOutput>(
        [&](ModuleFault* fault) { return module.open_speaker(fault, error); });
}

std::unique_ptr<Backend> open_window(const SdlModule& module, const std::string& title,
                                     const std::function<bool(std::string* error)>& before_open,
                                     std::string* error) {
    // The module calls before_open: what it throws waits here for the way back.
    std::exception_ptr thrown;
    const std::function<bool(std::string*)> caught = [&](std::string* why) {
        try {
            return before_open(why);
        } catch (...) {
            // The entry is noexcept, so an exception leaving this callback would terminate the
            // process; false stops it here.
            thrown = std::current_exception();
            return false;
        }
    };
    auto window = open_checked<GuardedBackend<Checked>, Backend>(
        [&](ModuleFault* fault) { return module.open_window(title, caught, fault, error); });
    // A module fault has already thrown above and wins over this one.
    if (thrown) std::rethrow_exception(thrown);
    return window;
}

std::unique_ptr<Backend> open_window_for_failure(const SdlModule& module, const std::string& title,
                                                 std::string* error) {
    return open_checked<GuardedBackend<Checked>, Backend>(
        [&](ModuleFault* fault) { return module.open_window_for_failure(title, fault, error); });
}

}  // namespace con
