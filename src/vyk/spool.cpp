#include "vyk/spool.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "os/descriptors.h"
#include "os/environment.h"

namespace vyk {

namespace {

constexpr std::size_t CHUNK = 64 * 1024;
// How often a quitting viewer is noticed by a filler waiting on quiet input.
constexpr int QUIT_POLL_MS = 50;
constexpr auto WAIT_STEP = std::chrono::milliseconds(10);

// The last close of a spool of gigabytes frees its pages, which takes the
// kernel a quarter of a second and more: a process of its own lets go of one
// this large, so that the viewer ends at once. It holds nothing else, no one
// waits for it, and it closes its copy only once the viewer has closed its
// own (the gate's other end), so that the last close is surely its.
constexpr std::int64_t LET_GO_APART = 64 * 1024 * 1024;

void close_all_but(int a, int b) {
    if (a > b) std::swap(a, b);
    if (a > 0) close_range(0, static_cast<unsigned>(a) - 1, 0);
    if (b > a + 1) close_range(static_cast<unsigned>(a) + 1, static_cast<unsigned>(b) - 1, 0);
    close_range(static_cast<unsigned>(b) + 1, ~0U, 0);
}

void let_go(int fd, std::int64_t size) {
    int gate[2];
    if (size < LET_GO_APART || pipe2(gate, O_CLOEXEC) != 0) {
        close(fd);
        return;
    }
    const pid_t child = fork();
    if (child == 0) {
        if (fork() == 0) {
            // The viewer's handlers, which give the terminal back, are not its.
            sigset_t all;
            sigfillset(&all);
            sigprocmask(SIG_SETMASK, &all, nullptr);
            close_all_but(fd, gate[0]);
            char c;
            while (read(gate[0], &c, 1) < 0 && errno == EINTR) {
            }
            close(fd);
        }
        _exit(0);
    }
    while (child > 0 && waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    close(fd);
    close(gate[1]);
    close(gate[0]);
}

}  // namespace

std::unique_ptr<Spool> Spool::start(int input_fd, std::string* error, const std::string& already_read,
                                    bool decompress) {
    // Compressed or not is told by the first bytes, the taken ones first:
    // the decoding input keeps them.
    std::unique_ptr<SpoolInput> input = decompress ? decoding_input(input_fd, already_read) : raw_input(input_fd);
    const std::string& start_bytes = decompress ? std::string() : already_read;
    std::string path = os::temporary_dir() + "/vyk-spool-XXXXXX";
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    const int write_fd = mkostemp(name.data(), O_CLOEXEC);
    if (write_fd < 0) {
        *error = std::string("cannot make a temporary file in ") + os::temporary_dir() + ": " +
                 std::strerror(errno);
        return nullptr;
    }
    // A second open, so that the reader's offset is its own.
    const int read_fd = open(name.data(), O_RDONLY | O_CLOEXEC);
    const int e = errno;
    unlink(name.data());
    if (read_fd < 0) {
        close(write_fd);
        *error = std::string("cannot read the temporary file: ") + std::strerror(e);
        return nullptr;
    }
    if (const int w = os::write_all(write_fd, start_bytes.data(), start_bytes.size(), 0); w != 0) {
        close(write_fd);
        close(read_fd);
        *error = std::string("cannot write the temporary file: ") + std::strerror(w);
        return nullptr;
    }
    std::unique_ptr<Spool> spool(new Spool(std::move(input), write_fd, read_fd));
    spool->filled_.store(static_cast<std::int64_t>(start_bytes.size()), std::memory_order_release);
    try {
        spool->filler_ = con::start_thread([s = spool.get()] { s->fill(); });
    } catch (const con::ThreadNotStarted& e) {
        // The filler would have closed it.
        close(write_fd);
        *error = e.what();
        return nullptr;
    }
    return spool;
}

Spool::Spool(std::unique_ptr<SpoolInput> input, int write_fd, int read_fd)
    : input_(std::move(input)), write_fd_(write_fd), read_fd_(read_fd) {}

Spool::~Spool() {
    {
        const std::lock_guard lock(mutex_);
        quitting_ = true;
    }
    changed_.notify_all();
    if (filler_.joinable()) filler_.join();
    let_go(read_fd_, filled());
}

std::int64_t Spool::allowed() const { return std::max(reading_on_ ? reached_ + READ_AHEAD : FIRST_STRETCH, wanted_); }

std::int64_t Spool::room_at(std::int64_t at) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this, at] { return quitting_ || allowed() > at; });
    return quitting_ ? 0 : allowed() - at;
}

void Spool::tell(std::int64_t filled, bool dry) {
    {
        const std::lock_guard lock(mutex_);
        filled_.store(filled, std::memory_order_release);
        dry_ = dry;
    }
    changed_.notify_all();
}

void Spool::keep_note() {
    SpoolNote note = input_->note();
    if (note.text.empty()) return;
    const std::lock_guard lock(mutex_);
    if (note_.text.empty()) note_ = std::move(note);
}

void Spool::fill() {
    // Without its chunk the filler ends as at the input's end: a wait must
    // never wait for a filler that is gone.
    const std::unique_ptr<char[]> chunk(new (std::nothrow) char[CHUNK]);
    std::int64_t at = filled();
    for (std::int64_t room; chunk && (room = room_at(at)) > 0;) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(room, CHUNK));
        std::size_t got = 0;
        SpoolInput::Got g = input_->take(chunk.get(), want, 0, &got);
        if (g == SpoolInput::Got::nothing_ready) {
            tell(at, true);
            // Polled, so that input that never ends (tail -f) does not keep a
            // viewer that was left from ending.
            g = input_->take(chunk.get(), want, QUIT_POLL_MS, &got);
        }
        keep_note();
        if (g == SpoolInput::Got::ended) break;
        if (g == SpoolInput::Got::nothing_ready) continue;
        if (os::write_all(write_fd_, chunk.get(), got, at) != 0) break;
        at += static_cast<std::int64_t>(got);
        tell(at, false);
    }
    keep_note();
    input_.reset();
    close(write_fd_);
    {
        const std::lock_guard lock(mutex_);
        complete_.store(true, std::memory_order_release);
    }
    changed_.notify_all();
}

std::string Spool::take_note(std::int64_t read_up_to) {
    const std::lock_guard lock(mutex_);
    if (note_.text.empty() || note_taken_) return {};
    if (note_.at_end && !(complete() && read_up_to >= filled())) return {};
    note_taken_ = true;
    return note_.text;
}

void Spool::reached(std::int64_t at) {
    {
        const std::lock_guard lock(mutex_);
        if (reading_on_ && at <= reached_) return;
        reading_on_ = true;
        reached_ = std::max(reached_, at);
    }
    changed_.notify_all();
}

void Spool::catch_up() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return complete() || dry_ || filled() >= allowed(); });
}

void Spool::wait_for(std::int64_t bytes, const std::function<bool()>& stop) {
    const auto arrived = [this, bytes] { return complete() || filled() >= bytes; };
    std::unique_lock lock(mutex_);
    wanted_ = bytes;
    changed_.notify_all();
    while (!arrived()) {
        lock.unlock();
        const bool stopped = stop && stop();
        lock.lock();
        if (stopped) break;
        changed_.wait_for(lock, WAIT_STEP, arrived);
    }
    wanted_ = 0;
}

}  // namespace vyk
