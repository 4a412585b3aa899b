#include "vyk/spool.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace vyk {

namespace {

constexpr std::size_t CHUNK = 64 * 1024;
// How often a quitting viewer is noticed by a filler waiting on quiet input.
constexpr int QUIT_POLL_MS = 50;
constexpr auto WAIT_STEP = std::chrono::milliseconds(10);

bool write_all_at(int fd, const char* bytes, std::size_t n, std::int64_t at) {
    while (n > 0) {
        const ssize_t put = pwrite(fd, bytes, n, static_cast<off_t>(at));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        bytes += put;
        at += put;
        n -= static_cast<std::size_t>(put);
    }
    return true;
}

std::string temporary_folder() {
    const char* dir = std::getenv("TMPDIR");
    return dir && *dir ? dir : "/tmp";
}

}  // namespace

std::unique_ptr<Spool> Spool::start(int input_fd, std::string* error) {
    std::string path = temporary_folder() + "/vyk-spool-XXXXXX";
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    const int write_fd = mkostemp(name.data(), O_CLOEXEC);
    if (write_fd < 0) {
        close(input_fd);
        *error = std::string("cannot make a temporary file in ") + temporary_folder() + ": " +
                 std::strerror(errno);
        return nullptr;
    }
    // A second open, so that the reader's offset is its own.
    const int read_fd = open(name.data(), O_RDONLY | O_CLOEXEC);
    const int e = errno;
    unlink(name.data());
    if (read_fd < 0) {
        close(write_fd);
        close(input_fd);
        *error = std::string("cannot read the temporary file: ") + std::strerror(e);
        return nullptr;
    }
    std::unique_ptr<Spool> spool(new Spool(input_fd, write_fd, read_fd));
    try {
        spool->filler_ = con::start_thread([s = spool.get()] { s->fill(); });
    } catch (const con::ThreadNotStarted& e) {
        // The filler would have closed these.
        close(write_fd);
        close(input_fd);
        *error = e.what();
        return nullptr;
    }
    return spool;
}

Spool::Spool(int input_fd, int write_fd, int read_fd)
    : input_fd_(input_fd), write_fd_(write_fd), read_fd_(read_fd) {}

Spool::~Spool() {
    quitting_.store(true);
    if (filler_.joinable()) filler_.join();
    close(read_fd_);
}

void Spool::fill() {
    std::vector<char> chunk(CHUNK);
    std::int64_t at = 0;
    while (!quitting_.load()) {
        // Polled, so that input that never ends (tail -f) does not keep a
        // viewer that was left from ending.
        pollfd fd{input_fd_, POLLIN, 0};
        const int ready = poll(&fd, 1, QUIT_POLL_MS);
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        const ssize_t got = read(input_fd_, chunk.data(), chunk.size());
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) break;
        if (!write_all_at(write_fd_, chunk.data(), static_cast<std::size_t>(got), at)) break;
        at += got;
        filled_.store(at, std::memory_order_release);
    }
    close(input_fd_);
    close(write_fd_);
    complete_.store(true, std::memory_order_release);
}

void Spool::wait_for(std::int64_t bytes, const std::function<bool()>& stop) const {
    while (!complete() && filled() < bytes) {
        if (stop && stop()) return;
        std::this_thread::sleep_for(WAIT_STEP);
    }
}

}  // namespace vyk
