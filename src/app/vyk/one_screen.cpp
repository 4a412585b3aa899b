#include "one_screen.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "os/descriptors.h"
#include "vyk/decompress/format.h"
#include "vyk/pager_settings.h"

namespace vykapp {

namespace {

// More than any screen of text holds: a text this long is paged.
constexpr std::size_t MOST_READ = 1024 * 1024;

// The rows a text takes on a terminal `cols` wide, its tabs expanded, as it
// is read, and the bytes to print.
class Rows {
  public:
    Rows(int cols, int tab_stop) : cols_(cols), tab_stop_(tab_stop) {}

    void take(const char* bytes, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) take(static_cast<unsigned char>(bytes[i]));
    }
    // The rows so far, a last line without its line end counted.
    std::int64_t rows() const { return rows_ + (column_ > 0 || in_line_); }
    const std::string& printed() const { return printed_; }

  private:
    void take(unsigned char c) {
        if (escape_ > 0) {
            printed_ += static_cast<char>(c);
            // ESC [ parameters, then a final byte: a sequence of no width.
            if (escape_ == 1) escape_ = c == '[' ? 2 : 0;
            else if (c >= 0x40 && c <= 0x7E) escape_ = 0;
            return;
        }
        if (c == '\n') {
            rows_ += column_ > 0 ? (column_ + cols_ - 1) / cols_ : 1;
            column_ = 0;
            in_line_ = false;
            printed_ += '\n';
            return;
        }
        in_line_ = true;
        if (c == 0x1B) {
            escape_ = 1;
        } else if (c == '\t') {
            const int n = tab_stop_ - static_cast<int>(column_ % tab_stop_);
            printed_.append(static_cast<std::size_t>(n), ' ');
            column_ += n;
            return;
        } else if (c == '\b') {
            if (column_ > 0) --column_;
        } else if (c == '\r') {
            column_ = 0;
        } else if (c >= 0x20 && (c & 0xC0) != 0x80) {
            // A character's first byte: one column.
            ++column_;
        }
        printed_ += static_cast<char>(c);
    }

    std::int64_t cols_;
    int tab_stop_;
    std::int64_t rows_ = 0;
    std::int64_t column_ = 0;
    bool in_line_ = false;
    int escape_ = 0;
    std::string printed_;
};

}  // namespace

bool text_window_of_terminal(int* rows, int* cols) {
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row < 3 || ws.ws_col == 0) return false;
    *rows = ws.ws_row - 2;
    *cols = ws.ws_col;
    return true;
}

bool print_if_one_screen(Source& source, int rows, int cols, int tab_stop, std::string* already_read) {
    const bool stream = source.stream_fd >= 0;
    const int fd = stream ? source.stream_fd : open(source.file.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    Rows text(cols, tab_stop);
    std::string read_so_far;
    char chunk[64 * 1024];
    bool fits = true;
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) fits = false;
        if (got <= 0) break;
        read_so_far.append(chunk, static_cast<std::size_t>(got));
        text.take(chunk, static_cast<std::size_t>(got));
        if (text.rows() > rows || read_so_far.size() > MOST_READ) {
            fits = false;
            break;
        }
    }
    if (!stream) close(fd);
    // A compressed stream is decoded in the pager, never printed as it is.
    if (stream && vyk::PAGER_SETTINGS.decompress &&
        decompress::format_of(reinterpret_cast<const unsigned char*>(read_so_far.data()), read_so_far.size(), true) !=
            decompress::Format::none)
        fits = false;
    if (!fits) {
        if (stream) *already_read = std::move(read_so_far);
        return false;
    }
    if (stream) {
        close(source.stream_fd);
        source.stream_fd = -1;
    }
    os::write_all(STDOUT_FILENO, text.printed().data(), text.printed().size());
    return true;
}

}  // namespace vykapp
