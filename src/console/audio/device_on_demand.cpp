/*
 * Puts a sound device behind a state that settles once, as open or failed, with no retry. The
 * first sound() or plays() starts a thread that opens the device; until it settles, changes queue
 * in waiting_, and afterwards they go to the device or, without one, are dropped. One mutex guards
 * the state, queue, device and error text until the destructor has joined the thread.
 */
#include "device_on_demand.h"

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <exception>
#include <new>
#include <vector>

#include "console/sdl_module.h"
#include "console/thread.h"

namespace con::audio {

namespace {

class DeviceOnDemand final : public ToneOutput {
public:
    DeviceOnDemand(std::string program, const char* stand_in) : program_(std::move(program)), stand_in_(stand_in) {}
    ~DeviceOnDemand() override;

    void sound(unsigned hz) override;
    // Neither this nor delay() starts the opening, so in the closed state both are dropped for
    // lack of a device.
    void nosound() override { pass({Change::nosound, 0}); }
    void delay(unsigned ms) override { pass({Change::delay, ms}); }
    bool plays() override;

private:
    struct Change {
        enum Kind { sound, nosound, delay } kind;
        unsigned value;
    };
    enum class State { closed, opening, open, failed };

    void start_opening();  // with the lock held
    void open();
    void pass(Change change);
    void apply(Change change);

    const std::string program_;
    // Kept as a bare pointer and read in the destructor, so the caller's text must live that long;
    // null means no message.
    const char* const stand_in_;
    std::mutex mutex_;
    std::condition_variable settled_;
    State state_ = State::closed;
    std::vector<Change> waiting_;  // came while the device opened
    std::unique_ptr<ToneOutput> device_;
    std::string error_;
    con::Thread opener_;
};

void DeviceOnDemand::sound(unsigned hz) {
    {
        // The inner scope releases the mutex before pass() locks it again, as it is not recursive.
        const std::lock_guard lock(mutex_);
        start_opening();
    }
    pass({Change::sound, hz});
}

void DeviceOnDemand::start_opening() {
    if (state_ != State::closed) return;
    // Tones are no reason to end the program: without a thread, no device.
    try {
        opener_ = con::start_thread([this] { open(); });
        // The caller holds the lock, so the new thread cannot store its result before this line,
        // and opening never overwrites open or failed.
        state_ = State::opening;
    } catch (const con::ThreadNotStarted& e) {
        error_ = e.what();
        state_ = State::failed;
    }
}

void DeviceOnDemand::open() {
    std::string error;
    std::unique_ptr<ToneOutput> device;
    const SdlModule* module = nullptr;
    // Whatever happens here, the state settles: plays() waits for it.
    try {
        module = sdl_module(&error);
        if (module) device = open_speaker(*module, &error);
    } catch (const std::bad_alloc&) {
        error = "out of memory";
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (module) module->end_thread();
    const std::lock_guard lock(mutex_);
    device_ = std::move(device);
    error_ = std::move(error);
    state_ = device_ ? State::open : State::failed;
    // Replayed before the lock is released, so a later change cannot overtake these: 440 Hz, a
    // delay of 200 and a nosound reach the device in that order.
    for (const Change& change : waiting_) apply(change);
    waiting_.clear();
    settled_.notify_all();
}

void DeviceOnDemand::pass(Change change) {
    const std::lock_guard lock(mutex_);
    if (state_ == State::opening) waiting_.push_back(change);
    else apply(change);
}

void DeviceOnDemand::apply(Change change) {
    if (!device_) return;
    switch (change.kind) {
    case Change::sound: device_->sound(change.value); break;
    case Change::nosound: device_->nosound(); break;
    case Change::delay: device_->delay(change.value); break;
    }
}

bool DeviceOnDemand::plays() {
    std::unique_lock lock(mutex_);
    start_opening();
    settled_.wait(lock, [this] { return state_ != State::opening; });
    return state_ == State::open;
}

DeviceOnDemand::~DeviceOnDemand() {
    // The thread works on this object's members, so it must end first; after the join, state_ and
    // error_ can be read without the lock.
    if (opener_.joinable()) opener_.join();
    // The device plays out what it holds as it closes.
    device_.reset();
    if (stand_in_ && state_ == State::failed)
        std::fprintf(stderr, "%s: QX_SOUND=speaker, but no sound device opened (%s); %s\n", program_.c_str(),
                     error_.c_str(), stand_in_);
}

}  // namespace

std::unique_ptr<ToneOutput> device_on_demand(std::string program, const char* stand_in) {
    return std::make_unique<DeviceOnDemand>(std::move(program), stand_in);
}

}  // namespace con::audio
