// The one way the program starts a thread. Signals stay the main thread's:
// a handler that gives the terminal back must never run beside the code
// that changes what it gives back. Only the faults a thread itself causes
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL) reach it, as they must.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>

namespace con {

// The system gave no thread; what() is the line to show.
struct ThreadNotStarted : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Thread {
public:
    Thread() = default;
    Thread(Thread&& other) noexcept;
    Thread& operator=(Thread&& other) noexcept;
    // Waits for a thread not joined yet; what its body threw is dropped.
    ~Thread();

    bool joinable() const { return static_cast<bool>(run_); }
    // Waits for the body to end, then throws what it threw, if anything.
    void join();

private:
    friend Thread start_thread(std::function<void()> body, std::size_t stack_size);
    struct Run {
        std::function<void()> body;
        std::exception_ptr thrown;
    };
    static void* enter(void* run);
    // Waits, if there is a thread to wait for; what its body threw.
    std::exception_ptr wait();

    pthread_t id_{};
    std::unique_ptr<Run> run_;
};

// Runs body on a thread of its own (with a stack of stack_size bytes, or the
// system's default for 0). Throws ThreadNotStarted when none can be had.
Thread start_thread(std::function<void()> body, std::size_t stack_size = 0);

// For tests: every start from now on fails with this error number; 0 lets
// them succeed again.
void fail_thread_starts(int error_number);

}  // namespace con
