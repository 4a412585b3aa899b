#include "vyk/pager_input.h"

#include <algorithm>
#include <array>

#include "console/console.h"
#include "console/keys.h"
#include "vyk/name_list.h"
#include "vyk/painter.h"
#include "vyk/prompt.h"
#include "vyk/reader_place.h"
#include "vyk/screen_size.h"
#include "vyk/services.h"

namespace vyk {

namespace {

// Digits of a count, more than any file has lines.
constexpr std::size_t COUNT_DIGITS = 18;

std::string message_shown;
bool message_up = false;

void write_status(const std::string& text) {
    con::TEXTATTR(HIGH_INTEN);
    clear_status_row();
    con::GOTOXY(1, status_row());
    // The last cell stays free: a character there would scroll the screen.
    con::CPUTS(text.substr(0, static_cast<std::size_t>(std::max(last_column() - 1, 0))).c_str());
}

// Waits for a key; at each new size meanwhile the viewer is painted at it
// with `shown` on the status row again.
void key_beneath(const std::string& shown) {
    wait_for_key([&shown] {
        repaint_at_new_size();
        write_status(shown);
    });
}

bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

// The count from the digit in CHARCODE on; false when it was dropped.
bool read_count(std::int64_t* count) {
    std::string digits(1, static_cast<char>(CHARCODE));
    for (;;) {
        write_status(digits);
        key_beneath(digits);
        if (is_digit(CHARCODE)) {
            if (digits.size() < COUNT_DIGITS) digits += static_cast<char>(CHARCODE);
            continue;
        }
        if (CHARCODE == con::key::chr::BACKSPACE) {
            digits.pop_back();
            if (digits.empty()) break;
            continue;
        }
        if (CHARCODE == con::key::chr::ESC) break;
        clear_status_row();
        park_cursor();
        *count = std::stoll(digits);
        return true;
    }
    clear_status_row();
    park_cursor();
    return false;
}

}  // namespace

PagerKey read_pager_key() {
    PagerKey key;
    key.command = pager_command_of_key(CHARCODE, SCANCODE);
    if (key.command == PagerCommand::digit) {
        if (!read_count(&key.count)) {
            // The key that dropped the count does nothing else.
            CHARCODE = 0;
            SCANCODE = 0;
            return {};
        }
        key.command = pager_command_of_key(CHARCODE, SCANCODE);
        // A count before a key of the viewer's is dropped, as the viewer's
        // keys know none.
        if (key.command == PagerCommand::digit) return {};
    }
    if (key.command == PagerCommand::colon) {
        write_status(":");
        key_beneath(":");
        key.colon = colon_command_of_key(CHARCODE);
        clear_status_row();
        park_cursor();
    }
    return key;
}

bool ask_for_name(std::string* name) {
    static constexpr char PROMPT[] = "Examine: ";
    write_status(PROMPT);
    const auto prompt = [] {
        repaint_at_new_size();
        write_status(PROMPT);
    };
    std::array<unsigned char, NAME_SLOT> typed{};
    const int room = last_column() - static_cast<int>(sizeof PROMPT - 1);
    KBDSTRING(typed.data(), std::clamp(room, 2, static_cast<int>(typed.size())), prompt);
    clear_status_row();
    park_cursor();
    *name = reinterpret_cast<const char*>(typed.data());
    return !name->empty();
}

void show_status_message(const std::string& text) {
    message_shown = text;
    write_status(text);
    park_cursor();
    message_up = true;
}

void clear_status_message() {
    if (!message_up) return;
    message_up = false;
    clear_status_row();
    park_cursor();
}

std::string position_text() {
    const NamedFile* file = named_file_on_view();
    std::string text = file ? file->shown : std::string(FILENAME);
    if (COUNT > 1) text += " (file " + std::to_string(FILE_NUM) + " of " + std::to_string(COUNT) + ")";
    if (LINE_NUMBER > 0) text += " line " + std::to_string(LINE_NUMBER);
    // The byte after the window's last line, as the reader stands.
    const std::int64_t at = reader_tell();
    text += " byte " + std::to_string(at) + "/" + std::to_string(FILESIZE);
    if (FILESIZE > 0)
        text += " " + std::to_string(static_cast<int>(static_cast<long double>(at) * 100 / FILESIZE)) + "%";
    return text;
}

}  // namespace vyk
