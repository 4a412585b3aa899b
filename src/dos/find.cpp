// FINDFIRST / FINDNEXT: the wildcard search for ordinary files.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <ctime>

#include "dos/drives.h"
#include "dos/files.h"
#include "dos/image.h"
#include "dos/path.h"

namespace dos {

namespace {

// The cast keeps bytes from 0x80 up non-negative, since tolower is undefined for other negative
// values than EOF.
char fold(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// * any run, ? any one character, ignoring case; linear with one backtrack point.
bool glob(std::string_view pat, std::string_view name) {
    std::size_t p = 0, n = 0;
    std::size_t star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pat.size() && pat[p] == '*') {
            // Remembers the star and lets it take nothing at first; resume is where its run ends
            // in name. A later star replaces an earlier one, so one backtrack point is enough.
            star = p++;
            resume = n;
        } else if (p < pat.size() && (pat[p] == '?' || fold(pat[p]) == fold(name[n]))) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            // On a mismatch the last star takes one character more and the pattern restarts behind
            // it. With "*AB" and "AAB", A matches and B fails on the second A; resume goes to 1,
            // then A and B match to the end.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pat.size() && pat[p] == '*') ++p;
    // Only stars may be left when name is used up, as they can match nothing: "A*" takes "A", but
    // "A?" does not.
    return p == pat.size();
}

// Hours start at bit 11, minutes at bit 5, and seconds are halved to fit five bits: 13:45:31 gives
// 26624 + 1440 + 15 = 28079, read back as 13:45:30.
std::uint16_t dos_time(const std::tm& t) {
    return static_cast<std::uint16_t>((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2));
}

std::uint16_t dos_date(const std::tm& t) {
    // The year field has seven bits counting from 1980. Clamping turns a 1970 file time into 1980
    // and anything past 2107 into 2107, so no year spills out of its field.
    const int year = std::clamp(t.tm_year + 1900 - 1980, 0, 127);
    return static_cast<std::uint16_t>((year << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday);
}

// Compares without case first, then by exact bytes, so "readme" and "README" on a case-sensitive
// host still get a fixed order. Two different names never compare equal.
bool name_order(const ffmatch& a, const ffmatch& b) {
    const auto less_folded = [](char x, char y) {
        return static_cast<unsigned char>(fold(x)) < static_cast<unsigned char>(fold(y));
    };
    if (std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                     less_folded))
        return true;
    if (std::lexicographical_compare(b.name.begin(), b.name.end(), a.name.begin(), a.name.end(),
                                     less_folded))
        return false;
    return a.name < b.name;
}

// An image keeps its directory order, which DOS hands out as it is.
int find_on_image(const ImagePath& place, const std::string& wanted, ffblk* blk) {
    const auto entries = list_image_directory(place.image, place.parts);
    // DOS_ERROR was already set by list_image_directory.
    if (!entries) return -1;
    for (const ImageEntry& e : *entries)
        if (!e.directory && wildcard_match(wanted, e.name))
            blk->ff_reserved.push_back({e.name, e.size, e.time, e.date});
    return FINDNEXT(blk);
}

}  // namespace

bool wildcard_match(std::string_view pattern, std::string_view name) {
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*") {
        // "NAME.*" takes NAME without an extension too, and "*.*" every name.
        if (glob(pattern.substr(0, pattern.size() - 2), name)) return true;
    } else if (!pattern.empty() && pattern.back() == '.') {
        // "NAME." asks for a name without an extension.
        return name.find('.') == std::string_view::npos &&
               glob(pattern.substr(0, pattern.size() - 1), name);
    }
    // Also reached by a ".*" pattern whose stem alone did not match: "READ.*" against "READ.ME"
    // fails as "READ" and matches here as a whole.
    return glob(pattern, name);
}

int FINDFIRST(const char* pattern, ffblk* blk, int /*attrib: ordinary files only*/) {
    // A record may be used again, so the matches and position of an earlier search must go first.
    blk->ff_reserved.clear();
    blk->ff_next = 0;
    std::string drive, dir, name, ext;
    FNSPLIT(pattern ? pattern : "", &drive, &dir, &name, &ext);
    // Name and extension were split at the last dot; joined again they give the whole last
    // component. For "C:\DOCS\*.TXT", wanted is "*.TXT" and where becomes "C:\DOCS\".
    const std::string wanted = name + ext;
    std::string where;
    FNMERGE(&where, drive, dir, "", "");
    if (const auto place = image_path(where)) return find_on_image(*place, wanted, blk);
    const auto host = host_path(where);
    if (!host) {
        DOS_ERROR = ERR_INVALID_DRIVE;
        return -1;
    }
    DIR* d = opendir(host->c_str());
    if (!d) {
        DOS_ERROR = ERR_PATH_NOT_FOUND;
        return -1;
    }
    while (const dirent* e = readdir(d)) {
        const std::string_view entry = e->d_name;
        if (entry.empty() || entry.front() == '.' || !wildcard_match(wanted, entry)) continue;
        struct stat st {};
        // With flags 0 a symbolic link is followed, so a link to a regular file counts and a
        // dangling one is skipped, as is an entry deleted since readdir returned it.
        if (fstatat(dirfd(d), e->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
        std::tm t {};
        localtime_r(&st.st_mtime, &t);
        blk->ff_reserved.push_back({std::string(entry), st.st_size, dos_time(t), dos_date(t)});
    }
    closedir(d);
    std::sort(blk->ff_reserved.begin(), blk->ff_reserved.end(), name_order);
    // The first match is handed out like the later ones, so a folder without matches ends in
    // ERR_NO_MORE_FILES.
    return FINDNEXT(blk);
}

int FINDNEXT(ffblk* blk) {
    // ff_next stays at the end, so further calls fail the same way and leave the other fields at
    // the last match.
    if (blk->ff_next >= blk->ff_reserved.size()) {
        DOS_ERROR = ERR_NO_MORE_FILES;
        return -1;
    }
    const ffmatch& m = blk->ff_reserved[blk->ff_next++];
    blk->ff_name = m.name;
    blk->ff_fsize = m.size;
    blk->ff_ftime = m.time;
    blk->ff_fdate = m.date;
    blk->ff_attrib = 0x20;  // archive: an ordinary file
    return 0;
}

}  // namespace dos
