// Directories of an image, read from mdir's listing.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "dos/files.h"
#include "dos/image.h"
#include "dos/mtools.h"
#include "dos/path.h"

namespace dos {

namespace {

bool is_date(std::string_view t) {  // yyyy-mm-dd, as the settings ask
    if (t.size() != 10 || t[4] != '-' || t[7] != '-') return false;
    for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!std::isdigit(static_cast<unsigned char>(t[i]))) return false;
    return true;
}

int number(std::string_view digits) {
    int n = 0;
    for (const char c : digits)
        if (std::isdigit(static_cast<unsigned char>(c))) n = n * 10 + (c - '0');
    return n;
}

std::uint16_t packed_date(std::string_view t) {
    const int year = std::clamp(number(t.substr(0, 4)) - 1980, 0, 127);
    return static_cast<std::uint16_t>((year << 9) | (number(t.substr(5, 2)) << 5) | number(t.substr(8, 2)));
}

std::uint16_t packed_time(std::string_view t) {  // H:MM or HH:MM
    const auto colon = t.find(':');
    if (colon == std::string_view::npos) return 0;
    return static_cast<std::uint16_t>((number(t.substr(0, colon)) << 11) | (number(t.substr(colon + 1)) << 5));
}

// One entry line: "NAME     EXT   SIZE yyyy-mm-dd HH:MM [long name]", the
// extension absent for a name without one, "<DIR>" for the size of a
// directory. Headers, the "No files" line and the totals give nullopt.
std::optional<ImageEntry> entry_of(const std::string& line) {
    if (line.empty() || line.front() == ' ' || line.starts_with("Directory for ")) return std::nullopt;
    std::vector<std::string> tokens;
    std::istringstream words(line);
    for (std::string w; words >> w;) tokens.push_back(w);
    const auto date = std::find_if(tokens.begin(), tokens.end(), [](const std::string& t) { return is_date(t); });
    const auto names = date - tokens.begin() - 1;  // tokens before the size
    if (date == tokens.end() || names < 1 || names > 2) return std::nullopt;
    std::string shown = tokens[0] + (names == 2 ? "." + tokens[1] : "");
    // A name stored with the case bits of later systems is shown in lower
    // case; DOS sees it in upper case.
    for (char& c : shown) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto name = cp437_name(shown);
    if (!name || *name == "." || *name == "..") return std::nullopt;
    ImageEntry entry;
    entry.name = *name;
    entry.directory = *(date - 1) == "<DIR>";
    if (!entry.directory) entry.size = std::strtoll((date - 1)->c_str(), nullptr, 10);
    entry.date = packed_date(*date);
    if (date + 1 != tokens.end()) entry.time = packed_time(*(date + 1));
    return entry;
}

bool has_wildcard(const std::string& part) { return part.find_first_of("*?[]") != std::string::npos; }

}  // namespace

std::optional<std::vector<ImageEntry>> list_image_directory(const std::string& image,
                                                            const std::vector<std::string>& dir,
                                                            bool hidden_too) {
    // mtools would take these as its own patterns.
    if (std::any_of(dir.begin(), dir.end(), has_wildcard)) {
        DOS_ERROR = ERR_PATH_NOT_FOUND;
        return std::nullopt;
    }
    std::string path = mtools_path(dir);
    if (path.back() != '/') path += '/';  // a file's name then lists nothing
    std::string listing;
    std::vector<std::string> argv{"mdir", "-f"};
    if (hidden_too) argv.push_back("-a");
    argv.insert(argv.end(), {"-i", image, path});
    const MtoolsRun run = run_mtools(argv, &listing);
    if (!run.ok()) {
        DOS_ERROR = run.message.find("not found") != std::string::npos ? ERR_PATH_NOT_FOUND : ERR_ACCESS_DENIED;
        return std::nullopt;
    }
    std::vector<ImageEntry> entries;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);)
        if (auto entry = entry_of(line)) entries.push_back(std::move(*entry));
    return entries;
}

std::optional<ImageEntry> find_image_entry(const std::string& image, const std::vector<std::string>& parts) {
    if (parts.empty() || has_wildcard(parts.back())) {
        DOS_ERROR = ERR_FILE_NOT_FOUND;
        return std::nullopt;
    }
    const std::vector<std::string> dir(parts.begin(), parts.end() - 1);
    const auto entries = list_image_directory(image, dir, true);
    if (!entries) return std::nullopt;
    for (const ImageEntry& e : *entries)
        if (same_name(e.name, parts.back())) return e;
    DOS_ERROR = ERR_FILE_NOT_FOUND;
    return std::nullopt;
}

}  // namespace dos
