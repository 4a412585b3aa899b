#include "screen_record.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace con::term {

ScreenRecord::ScreenRecord() {
    // Absolute now: the programs change directory as they run.
    std::error_code error;
    if (const char* path = std::getenv("QX_SCREEN_RECORD"); path && *path)
        path_ = std::filesystem::absolute(path, error).string();
}

void ScreenRecord::screen(const Screen& screen) {
    if (path_.empty()) return;
    std::string record = screen_record(screen, tones_, {});
    if (record == last_) return;
    // Whole or not at all for a reader polling the file.
    const std::string partial = path_ + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << record;
        if (!out) return;
    }
    if (std::rename(partial.c_str(), path_.c_str()) == 0) last_ = std::move(record);
}

void ScreenRecord::tone(const Screen& screen, unsigned hz, unsigned ms) {
    if (path_.empty()) return;
    tones_.push_back({hz, ms});
    this->screen(screen);
}

}  // namespace con::term
