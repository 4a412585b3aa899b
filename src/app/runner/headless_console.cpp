/*
 * Builds a console backend that is driven by a key script and writes a record of its screen when
 * it finishes. The environment is read in two stages: the script, display kind and screen size
 * when the console opens, the output path not until finish. A setting that is refused ends the
 * opening with a reason and no backend.
 */
#include "headless_console.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "console/headless.h"
#include "console/text_mode.h"
#include "os/environment.h"

namespace app {

namespace {

bool read_file(const char* path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    // An empty file inserts nothing, which sets failbit on s and not on in; the text is then empty
    // and the result still true.
    s << in.rdbuf();
    *text = s.str();
    return true;
}

class RecordingConsole final : public con::HeadlessBackend {
public:
    RecordingConsole(const char* program, bool monochrome) : HeadlessBackend(monochrome), program_(program) {}

    void finish(const con::Screen& screen) override {
        const std::string record = con::screen_record(screen, tones(), commands());
        const char* out_path = std::getenv("QX_SCREEN_OUT");
        // A variable set to nothing counts as unset, so the record goes to standard output.
        if (out_path && *out_path) {
            std::ofstream out(out_path, std::ios::binary);
            out << record;
            // A path that could not be opened has already set the stream's failbit, so this test
            // after the write reports that too.
            if (!out) std::fprintf(stderr, "%s: cannot write %s\n", program_, out_path);
        } else {
            std::fwrite(record.data(), 1, record.size(), stdout);
        }
    }

private:
    // Held as a pointer, not copied: the name must outlive the backend, as finish still prints it.
    const char* program_;
};

}  // namespace

std::unique_ptr<con::Backend> open_headless_console(const char* program, std::string* reason) {
    const char* script_path = std::getenv("QX_KEYS");
    if (!script_path || !*script_path) {
        *reason = "QX_CONSOLE=headless needs QX_KEYS to name a key script";
        return nullptr;
    }
    std::string script;
    if (!read_file(script_path, &script)) {
        *reason = std::string("cannot read the key script ") + script_path;
        return nullptr;
    }
    const char* mono = std::getenv("QX_MONO");
    // The first character decides: 1 or yes gives monochrome, while unset, empty, 0 or 01 does
    // not.
    auto backend = std::make_unique<RecordingConsole>(program, mono && *mono && *mono != '0');
    // The size of a terminal the run stands for, taken by a program whose
    // screen is its terminal's.
    if (const char* size = os::setting("QX_SCREEN_SIZE")) {
        const auto parsed = con::parse_screen_size(size);
        if (!parsed) {
            *reason = std::string("QX_SCREEN_SIZE must be COLUMNSxROWS, 20x4 to 255x255, not \"") + size + "\"";
            return nullptr;
        }
        backend->set_screen_size(*parsed);
    }
    // An empty string from add_script means the script was accepted; other text becomes the
    // reason.
    if (std::string error = backend->add_script(script); !error.empty()) {
        *reason = std::move(error);
        return nullptr;
    }
    return backend;
}

}  // namespace app
