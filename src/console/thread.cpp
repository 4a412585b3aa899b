/*
 * Runs a function on a pthread and carries what it throws back to the thread that joins.
 * start_thread puts the body in a heap-allocated Run, create starts the pthread on enter, and wait
 * joins before it reads the stored exception. The Thread owns the Run, and moving a Thread moves
 * just the pointer, so the address the running thread uses stays good.
 */
#include "thread.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <string>
#include <utility>

namespace con {

namespace {

std::atomic<int> g_failing_starts{0};

// Every signal but those a fault of the thread's own raises.
sigset_t blocked_in_threads() {
    sigset_t set;
    sigfillset(&set);
    // A blocked fault signal that the thread itself raises has undefined results.
    for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) sigdelset(&set, fault);
    return set;
}

// pthread_create's result, with the attributes made and let go here.
int create(pthread_t* id, void* (*entry)(void*), void* arg, std::size_t stack_size) {
    if (const int failing = g_failing_starts.load()) return failing;
    pthread_attr_t attr;
    if (const int e = pthread_attr_init(&attr)) return e;
    int e = stack_size ? pthread_attr_setstacksize(&attr, stack_size) : 0;
    if (e == 0) {
        // The new thread takes the mask it is created under.
        const sigset_t blocked = blocked_in_threads();
        sigset_t before;
        pthread_sigmask(SIG_SETMASK, &blocked, &before);
        e = pthread_create(id, &attr, entry, arg);
        // Restored whether or not the start worked, or the caller would go on with its signals
        // blocked.
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
    }
    pthread_attr_destroy(&attr);
    return e;
}

}  // namespace

// Taking run_ leaves other unjoinable, so its stale id_ is not joined a second time.
Thread::Thread(Thread&& other) noexcept : id_(other.id_), run_(std::move(other.run_)) {}

Thread& Thread::operator=(Thread&& other) noexcept {
    if (this != &other) {
        // The thread held so far must end before its Run is replaced; what it threw is dropped.
        wait();
        id_ = other.id_;
        run_ = std::move(other.run_);
    }
    return *this;
}

Thread::~Thread() { wait(); }

void* Thread::enter(void* arg) {
    Run* run = static_cast<Run*>(arg);
    // An exception that left a pthread's entry function would end the program.
    try {
        run->body();
    } catch (...) {
        run->thrown = std::current_exception();
    }
    return nullptr;
}

std::exception_ptr Thread::wait() {
    if (!run_) return nullptr;
    pthread_join(id_, nullptr);
    const std::exception_ptr thrown = run_->thrown;
    run_.reset();
    return thrown;
}

void Thread::join() {
    if (const std::exception_ptr thrown = wait()) std::rethrow_exception(thrown);
}

Thread start_thread(std::function<void()> body, std::size_t stack_size) {
    Thread thread;
    auto run = std::make_unique<Thread::Run>(Thread::Run{std::move(body), nullptr});
    if (const int e = create(&thread.id_, &Thread::enter, run.get(), stack_size))
        throw ThreadNotStarted(std::string("cannot start a thread: ") + std::strerror(e));
    // Ownership passes on after the start succeeded: on a failure run_ is still empty and the
    // destructor has nothing to join.
    thread.run_ = std::move(run);
    return thread;
}

void fail_thread_starts(int error_number) { g_failing_starts.store(error_number); }

}  // namespace con
